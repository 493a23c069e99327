// The page around the program: it starts the WebAssembly module, hands it the
// keys, shows its screen, sounds its speaker and keeps its files in the browser.
// The module reaches this side through Module.page (see platform/web); the
// frame's rules (keys, names, times, the screen's shape) come from the module.
'use strict';

const wavedemoPage = (() => {
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d');
  const viewCanvas = $('view');
  const viewContext = viewCanvas.getContext('2d');
  let rules = null;  // the frame's, from the module at its start
  let viewShown = false;

  // What tests and bench/web read: every oscillator started, whether the program
  // waits idle, when the first frame came, and the time of the program's next wait.
  const test = {
    oscillators: pageAudio.started,
    frames: 0,
    firstFrame: null,
    waits: [],
    idle: () => current !== null && current.idle(),
    typed: () => (current && current.ready ? current.typedKeys() : ''),
    nextWait: () => new Promise((resolve) => test.waits.push(resolve)),
  };
  window.wavedemoTest = test;

  let current = null;  // the running instance's side of the page

  function setState(state) { document.body.dataset.state = state; }

  // Rows of canvas pixels (RGBA) from the module, from row `first` on, onto a
  // canvas of the frame's size; the module sends every row when the size changes.
  function paint(ctx, target, rgba, width, height, first, rows) {
    if (target.width !== width || target.height !== height) {
      target.width = width;
      target.height = height;
    }
    ctx.putImageData(new ImageData(rgba, width, rows), 0, first);
  }

  // The program draws the view only while it is shown; shown again, the page
  // keeps it hidden until the program has presented a current one.
  let viewAwaited = false;

  function placeView() {
    $('toggle-view').setAttribute('aria-pressed', String(viewShown));
    viewCanvas.hidden = !viewShown || viewAwaited || canvas.hidden || !viewCanvas.width;
    fit();
  }

  function showView(shown, awaited) {
    viewShown = shown;
    viewAwaited = awaited;
    placeView();
  }

  function failed(line) {
    setState('failed');
    hidePictures();
    $('ended').hidden = true;
    $('failure').textContent = line;
  }

  function hidePictures() {
    for (const id of ['screen', 'view', 'screen-fine', 'view-fine']) $(id).hidden = true;
  }

  function focusScreen() {
    if (!canvas.hidden) canvas.focus({ preventScroll: true });
  }

  // One start of the demonstration: a new instance of the module, which calls
  // the functions of `page`; with a lesson ({name, text, steps}) the module types
  // its first steps.
  function start(adapter, script, lesson = null, linkFiles = null) {
    if (current) current.abandon();
    if (!lesson) wavedemoLessons.close();
    endNote();
    showStrip('');
    $('ended').hidden = true;
    $('failure').textContent = '';
    $('script-error').textContent = '';
    $('link').hidden = true;
    $('link-too-long').hidden = true;
    if (typeof WebAssembly !== 'object' || typeof createWavedemo !== 'function') {
      failed('The demonstration cannot start: this browser does not run WebAssembly.');
      return;
    }
    setState('loading');
    let waiter = null, gone = false, module = null, calls = null, storage = null;

    const page = {
      openFrame(frameRules, howToCall) {
        rules = frameRules;
        calls = howToCall;
        instance.adapter = rules.adapters.some((a) => a.name === adapter) ? adapter : rules.adapters[0].name;
        pageControls.offer(rules, instance.adapter);
        pageKeys.offerKeys();
        wavedemoLab.offer(rules.lab);
      },
      openScreen(width, height) {
        canvas.width = width;
        canvas.height = height;
        canvas.hidden = false;
        viewCanvas.width = 0;
        viewCanvas.hidden = true;
        viewAwaited = false;
        setState('running');
        fit();
        focusScreen();
      },
      present(pixels, width, height, first, rows) {
        if (gone) return;
        paint(context, canvas, pixels, width, height, first, rows);
        repaint(canvas, $('screen-fine'), first, rows);
        test.frames++;
        if (test.firstFrame === null) test.firstFrame = performance.now();
      },
      presentView(pixels, width, height, first, rows) {
        if (gone) return;
        const placed = !viewCanvas.width || viewAwaited;
        viewAwaited = false;
        paint(viewContext, viewCanvas, pixels, width, height, first, rows);
        if (placed) placeView();
        else repaint(viewCanvas, $('view-fine'), first, rows);
      },
      showView(shown, awaited) {
        if (gone) return;
        showView(shown, awaited);
        page.wordsChanged();
      },
      // Fetched a turn later, when the program may have ended and its memory gone.
      wordsChanged() { if (!gone) wavedemoScreenWords.changed(() => (gone ? null : JSON.parse(module.UTF8ToString(module._web_words())))); },
      // Resolved by the next key: while the program waits, the page does nothing.
      keyArrived() {
        for (const resolve of test.waits.splice(0)) resolve(performance.now());
        return new Promise((resolve) => { waiter = resolve; });
      },
      keyCame() {
        if (!waiter) return;
        const resolve = waiter;
        waiter = null;
        resolve();
      },
      toneOn(hz) { if (!gone) pageAudio.on(hz); },
      toneOff: pageAudio.off,
      ended() {
        if (gone) return;
        gone = true;
        pageAudio.off();
        current = null;
        setState('ended');
        hidePictures();
        $('ended').hidden = false;
        $('restart').focus();
      },
      async openStorage(fs) {
        instance.ready = true;
        storage = fs;
        try {
          await wavedemoStore.open(fs);
          // The module reads the titles of the Lessons list, once: the start
          // that runs when they have come. After the files: on a first visit
          // the screen waits for those.
          wavedemoLessons.list((text) => (current && current.ready ? current.lessonTitle(text) : ''));
          const refusedNames = linkFiles ? wavedemoLinkCheck.names(linkFiles, instance.linkNameProblem) : '';
          if (refusedNames) {
            instance.forgetLinkKeys();
            showLinkError(refusedNames);
          } else if (linkFiles) {
            const brought = wavedemoLinkFiles.bring(linkFiles, instance, (name) => window.confirm(`The link brings ${name}. This `
              + 'browser has a file of that name that holds something else. Replace it with the link\'s?'));
            for (const path of brought.written) await wavedemoStore.keep(path);
            if (brought.refused.length) {
              $('script-error').textContent = 'The link brings files it may not: ' + brought.refused.join('; ');
            }
          }
          wavedemoFiles.list();
          return true;
        } catch (error) {
          failed('The demonstration cannot start: the browser refuses the page its storage ('
            + (error && error.message ? error.message : error) + ').');
          return false;
        }
      },
      storeFile: (path) => wavedemoStore.keep(path),
      // Why the program refused something, in a line under the screen; a newer
      // one replaces it, and the module says when it may go.
      note(text) { if (!gone) showNote(text); },
      endNoteIn(ms) { if (!gone) endNoteIn(ms); },
      strip(text) { if (!gone) showStrip(text); },
      lessonError(line, column, message) {
        if (gone) return;
        wavedemoLessons.fileError(line, column, message);
        showLinkError($('lesson-error').textContent);
      },
      mayReplace(name) {
        return window.confirm(`The lesson brings ${name}. This browser has a file of that name that holds `
          + 'something else. Replace it with the lesson\'s?');
      },
      lessonStep(step) {
        if (gone) return;
        instance.stepShown = step.step;
        wavedemoLessons.showStep(step);
      },
      lessonGoal(goal) { if (!gone) wavedemoLessons.showGoal(goal); },
      // Back: the program has no undo, so it starts again with the steps before,
      // once the module's call has returned.
      // `own`: the files the lesson wrote, which the new start may write again.
      restartLesson(steps, own) { setTimeout(() => start(instance.adapter, '', { ...lesson, steps, own }), 0); },
      scriptError(line, column, message) {
        showLinkError(`The keys in the address are not typed: line ${line}, column ${column}: ${message}`);
      },
    };

    const instance = {
      ...moduleCalls(() => module, () => calls, () => canvas),
      idle() { return waiter !== null; },
      files() { return storage; },
      // A lab command for the module, which runs it where the program waits for
      // its next command: the program is woken for it.
      lab(command) {
        const size = command.length * 4 + 1;
        const at = module._malloc(size);
        module.stringToUTF8(command, at, size);
        const taken = module._web_lab(at) !== 0;
        module._free(at);
        page.keyCame();
        return taken;
      },
      // The frame runs what the click does where the program waits: it is woken.
      clickView(x, y, width, height) {
        instance.viewClick(x, y, width, height);
        page.keyCame();
      },
      showNote(text) {
        page.note(text);
        instance.noteShown();
      },
      abandon() { gone = true; pageAudio.off(); },
      ready: false,
      adapter,
      lesson,
    };
    current = instance;
    // The lesson goes in as a file, which the module reads as every front end
    // reads one, up to its one size limit: an argument is copied onto its stack.
    const lessonPath = '/tmp/lesson';
    module = {
      page,
      arguments: [adapter, script, viewShown ? 'view' : '']
        .concat(lesson ? [lessonPath, String(lesson.steps), lesson.own || ''] : []),
      preRun: lesson ? [(m) => m.FS.writeFile(lessonPath, lesson.text)] : [],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      instantiateWasm: (imports, done) => wavedemoModuleFile.instantiate(imports, done, (error) => {
        if (!gone) failed('The demonstration cannot start: ' + (error && error.message ? error.message : error));
      }),
    };
    createWavedemo(module).catch((error) => {
      if (!gone) failed('The demonstration cannot start: ' + (error && error.message ? error.message : error));
    });
  }

  // The screen in the old monitor's shape, and the view beside or below it.
  let layout = null;
  function fit() {
    // A new start's module is not there until it opens its storage; the old
    // screen stays in place until then.
    if (!current || !current.ready || canvas.hidden || !canvas.width) return;
    const two = !viewCanvas.hidden;
    layout = pageLayout.place(current.layout, two ? [canvas, viewCanvas] : [canvas], [$('screen-fine'), $('view-fine')]);
  }

  // Rows the module painted, drawn again where the page draws the pictures itself.
  function repaint(source, over, first, rows) {
    if (layout && !over.hidden) finePicture.copy(source, over, layout.width, layout.height, first, rows);
  }

  // The note line under the screen: the module says when a note may go.
  let noteTimer = 0;
  function showNote(text) {
    clearTimeout(noteTimer);
    $('note').textContent = text;
  }
  function endNote() {
    clearTimeout(noteTimer);
    $('note').textContent = '';
  }
  function endNoteIn(ms) {
    clearTimeout(noteTimer);
    noteTimer = setTimeout(endNote, ms);
  }

  // The frame's own text above the note (a lesson's step, say).
  function showStrip(text) {
    $('strip').textContent = text;
    $('strip').hidden = !text;
    fit();
  }

  // The link's error line: what of the address was refused, and why.
  function showLinkError(line) {
    $('script-error').textContent = line;
    $('script-error').hidden = false;
    fit();
  }

  // The link to what the page shows: inside a shipped lesson the step's short
  // address; a lesson on no site carried whole; else the keys typed since the
  // start (and the view's key when it is shown), with the files they name that
  // the site does not ship. Too long for mail, the same as a lesson file to
  // download instead.
  const longestLink = 8000;
  async function currentLink() {
    if (!current) return null;
    const typing = current;
    const lesson = typing.lesson;
    const downloadLesson = () =>
      wavedemoFiles.download(new Blob([lesson.text], { type: 'text/plain' }), lesson.name);
    if (lesson && lesson.carried) {
      return { address: wavedemoAddress.lessonLink(await wavedemoLinkFiles.packText(lesson.text)),
        download: downloadLesson };
    }
    if (lesson && typing.stepShown) {
      return { address: wavedemoAddress.stepLink(typing.adapter, lesson.name, typing.stepShown),
        download: downloadLesson };
    }
    const view = rules.frameKeys.find((k) => k.command === 'view');
    const keys = typing.typedKeys() + (viewShown && view ? view.script : '');
    const files = await wavedemoLinkFiles.named(keys, typing);
    let address = wavedemoAddress.link(typing.adapter, keys);
    if (Object.keys(files).length) address += '&files=' + await wavedemoLinkFiles.pack(files);
    const download = () => {
      const text = typing.lessonText('Keys typed on the page', keys, files);
      if (text.startsWith('!')) typing.showNote(text.slice(1).toUpperCase());
      else wavedemoFiles.download(new Blob([text], { type: 'text/plain' }), 'wavedemo.lesson');
    };
    return { address, download };
  }

  // The link in its field and on the clipboard; too long, its download instead.
  async function copyLink() {
    const link = await currentLink();
    if (!link) return;
    const { address, download } = link;
    const field = $('link');
    const tooLong = address.length > longestLink;
    $('link-too-long').hidden = !tooLong;
    field.hidden = tooLong;
    if (tooLong) {
      $('link-length').textContent = String(address.length);
      $('link-lesson').onclick = download;
      return;
    }
    field.value = address;
    if (navigator.clipboard) navigator.clipboard.writeText(address).catch(() => {});
  }

  // A control that has done its job hands the keys back to the screen.
  function onUse(id, event, action) {
    $(id).addEventListener(event, async (happened) => {
      await action(happened);
      focusScreen();
    });
  }

  // The address's #keys= (typed after the start) or #lesson=; a change of the
  // '#' part alone starts again with it.
  async function startFromAddress() {
    const adapter = new URLSearchParams(location.search).get('adapter') || '';
    const hash = location.hash;
    const lesson = wavedemoAddress.lesson(hash);
    if (lesson) {
      if (lesson.error) {
        start(adapter, '');
        showLinkError(lesson.error);
        return;
      }
      wavedemoLessons.open(lesson.name, lesson.steps);
      return;
    }
    if (hash.startsWith('#lesson-text=')) {
      const carried = await wavedemoLinkCheck.lesson(hash.slice(13));
      if (carried.error) {
        start(adapter, '');
        showLinkError(carried.error);
      } else {
        start(adapter, '', { name: 'wavedemo.lesson', text: carried.text, steps: 1, carried: true });
      }
      return;
    }
    const [keysPart, packed] = hash.split('&files=');
    const link = wavedemoAddress.keys(keysPart);
    let files = null, error = link.error;
    if (packed !== undefined && !error) {
      const checked = await wavedemoLinkCheck.files(packed);
      files = checked.files || null;
      error = checked.error || '';
    }
    start(adapter, error ? '' : link.script, null, files);
    if (error) showLinkError(error);
  }

  function boot() {
    pageKeys.attach({ program: () => current, rules: () => rules, focusScreen, fit });
    const adapterNow = () => (current ? current.adapter : new URLSearchParams(location.search).get('adapter') || '');
    wavedemoLessons.setUp({
      open: (lesson) => start(adapterNow(), '', lesson),
      // A lesson that cannot be read: the demonstration runs on, or starts without it.
      unopened: (why) => {
        if (!current) start(adapterNow(), '');
        showLinkError(why);
      },
      press: (name) => { pageKeys.pressNamed(name); focusScreen(); },
    });
    window.addEventListener('hashchange', startFromAddress);
    canvas.addEventListener('mousedown', () => focusScreen());
    window.addEventListener('resize', fit);
    $('restart').addEventListener('click', () => start($('adapter').value, ''));
    onUse('adapter', 'change', () => {
      const chosen = $('adapter').value;
      history.replaceState(null, '', '?adapter=' + chosen);
      start(chosen, '');
    });
    onUse('save-picture', 'click', () => pageControls.savePicture(current, rules));
    onUse('picture-scale', 'change', () => {});
    onUse('copy-link', 'click', copyLink);
    wavedemoQr.setUp(currentLink);
    onUse('toggle-view', 'click', () => pageKeys.pressFrameKey('view'));
    onUse('turn-view-page', 'click', () => pageKeys.pressFrameKey('page'));
    onUse('map-property', 'change', () => current && current.labCommand && current.lab(current.labCommand.map($('map-property').value)));
    // A click or a touch on the view: the frame's, which on the map sets the angles.
    for (const id of ['view', 'view-fine']) {
      const shown = $(id);
      const pixel = (clientX, clientY) => pageControls.viewPixel(shown, viewCanvas, clientX, clientY);
      const clicked = (at) => {
        if (at && current && current.ready) current.clickView(at.x, at.y, viewCanvas.width, viewCanvas.height);
      };
      shown.addEventListener('click', (event) => clicked(pixel(event.clientX, event.clientY)));
      // Where the finger came down: the page may scroll to the screen before it lifts.
      let touched = null;
      shown.addEventListener('touchstart', (event) => {
        const touch = event.changedTouches[0];
        touched = touch ? pixel(touch.clientX, touch.clientY) : null;
      });
      shown.addEventListener('touchend', (event) => {
        // No click follows the touch: it would set the angles twice.
        event.preventDefault();
        clicked(touched);
        touched = null;
      });
    }
    wavedemoScreenWords.setUp(() => { fit(); focusScreen(); });
    wavedemoLab.setUp({
      run: (command) => current && current.lab(command),
      done: focusScreen,
      commands: () => (current ? current.labCommand : null),
    });
    wavedemoFiles.setUp({
      done: focusScreen,
      note: (text) => { if (current) current.showNote(text); },
      program: () => current,
    });
    if (wavedemoAddress.fromDisk()) {
      failed(wavedemoAddress.fromDiskLine);
      return;
    }
    startFromAddress();
  }

  return { boot, failed };
})();
