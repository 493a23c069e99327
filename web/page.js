// The page around the program: it starts the WebAssembly module, hands it the
// keys, shows its screen, sounds its speaker and keeps its files in the browser.
// The module reaches this side through Module.page (see platform/web).
'use strict';

const wavedemoPage = (() => {
  const adapters = ['vga', 'ega-mono', 'hercules', 'cga'];
  const touchKeys = ['F1', 'M', 'E', 'T', 'C', 'Z', 'V', 'A', 'B', 'L', 'P', 'I', 'O', 'R', 'W',
    'PgUp', 'PgDn', 'Up', 'Down', 'Esc', 'Enter', 'Backspace'];
  const picturesKey = 'wavedemo.pictures-saved';
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d');
  const viewCanvas = $('view');
  const viewContext = viewCanvas.getContext('2d');
  let viewShown = false;

  // What tests and bench/web read: every oscillator started, whether the program
  // waits idle, when the first frame came, and the time of the program's next wait.
  const test = {
    oscillators: [],
    frames: 0,
    firstFrame: null,
    waits: [],
    idle: () => current !== null && current.idle(),
    nextWait: () => new Promise((resolve) => test.waits.push(resolve)),
  };
  window.wavedemoTest = test;

  let current = null;  // the running instance's side of the page
  let audio = null, audioRefused = false;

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

  function showView(shown) {
    viewShown = shown;
    viewAwaited = shown && current !== null && current.ready && !current.showView();
    placeView();
  }

  function failed(line) {
    setState('failed');
    canvas.hidden = true;
    viewCanvas.hidden = true;
    $('ended').hidden = true;
    $('failure').textContent = line;
    $('failure').hidden = false;
  }

  function focusScreen() {
    if (!canvas.hidden) canvas.focus({ preventScroll: true });
  }

  // Browsers allow sound only after a gesture; a refusal leaves the page silent.
  function startAudio() {
    if (audio || audioRefused) return;
    try {
      const AudioContext = window.AudioContext || window.webkitAudioContext;
      const ctx = new AudioContext();
      const gain = ctx.createGain();
      gain.gain.value = 0.08;
      gain.connect(ctx.destination);
      audio = { ctx, gain, oscillator: null, linger: 0 };
      suspendAudioLater();
    } catch (error) {
      audioRefused = true;
    }
  }

  // A running audio context keeps the browser's audio thread busy even in
  // silence: between tones it is suspended, 2 s after the last, as the window
  // gives back its sound device.
  function suspendAudioLater() {
    clearTimeout(audio.linger);
    audio.linger = setTimeout(() => {
      if (audio && !audio.oscillator) audio.ctx.suspend().catch(() => {});
    }, 2000);
  }

  function toneOff() {
    if (!audio || !audio.oscillator) return;
    audio.oscillator.stop();
    audio.oscillator.disconnect();
    audio.oscillator = null;
    suspendAudioLater();
  }

  function toneOn(hz) {
    toneOff();
    if (!audio) return;
    clearTimeout(audio.linger);
    audio.ctx.resume().catch(() => {});
    const oscillator = audio.ctx.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    oscillator.connect(audio.gain);
    oscillator.start();
    audio.oscillator = oscillator;
    test.oscillators.push(hz);
  }

  // One start of the demonstration: a new instance of the module, which calls
  // the functions of `page`.
  function start(adapter, script) {
    if (current) current.abandon();
    $('ended').hidden = true;
    $('failure').hidden = true;
    $('script-error').hidden = true;
    $('note').hidden = true;
    $('link').hidden = true;
    if (typeof WebAssembly !== 'object' || typeof createWavedemo !== 'function') {
      failed('The demonstration cannot start: this browser does not run WebAssembly.');
      return;
    }
    setState('loading');
    const keys = [];
    let waiter = null, gone = false, FS = null, module = null;

    const page = {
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
        test.frames++;
        if (test.firstFrame === null) test.firstFrame = performance.now();
      },
      presentView(pixels, width, height, first, rows) {
        if (gone) return;
        const placed = !viewCanvas.width || viewAwaited;
        viewAwaited = false;
        paint(viewContext, viewCanvas, pixels, width, height, first, rows);
        if (placed) placeView();
      },
      viewShown() { return viewShown; },
      takeKey() { return keys.length ? keys.shift() : -1; },
      // Resolved by the key handler: while the program waits, the page does nothing.
      keyArrived() {
        for (const resolve of test.waits.splice(0)) resolve(performance.now());
        if (keys.length) return Promise.resolve();
        return new Promise((resolve) => { waiter = resolve; });
      },
      toneOn(hz) { if (!gone) toneOn(hz); },
      toneOff,
      ended() {
        if (gone) return;
        gone = true;
        toneOff();
        current = null;
        setState('ended');
        canvas.hidden = true;
        viewCanvas.hidden = true;
        $('ended').hidden = false;
        $('restart').focus();
      },
      async openStorage(fs, IDBFS) {
        FS = fs;
        instance.ready = true;
        try {
          await wavedemoStore.open(FS, IDBFS);
          listFiles();
          return true;
        } catch (error) {
          failed('The demonstration cannot start: the browser refuses the page its storage ('
            + (error && error.message ? error.message : error) + ').');
          return false;
        }
      },
      async storeFiles() {
        const kept = await wavedemoStore.keep(FS);
        listFiles();
        return kept;
      },
      // Why the program refused something, in a line under the screen: until a
      // key is pressed after it, and at least 3 seconds; a newer one replaces it.
      note(text) {
        if (gone) return;
        notes.shown = ++notes.count;
        notes.since = performance.now();
        notes.keyAfter = false;
        $('note').textContent = text;
        $('note').hidden = false;
      },
      scriptError(line, column, message) {
        $('script-error').textContent =
          `The keys in the address are not typed: line ${line}, column ${column}: ${message}`;
        $('script-error').hidden = false;
      },
    };

    // Longer texts are no key the machine knows; cut, they still are none.
    const text = (which, value) => module.stringToUTF8(value.slice(0, 40), module._web_text(which), 64);
    const notes = { count: 0, shown: 0, since: 0, keyAfter: false };
    const endNote = (which) => {
      if (notes.shown === which) {
        notes.shown = 0;
        $('note').hidden = true;
      }
    };
    const instance = {
      push(word) {
        if (notes.shown && !notes.keyAfter) {
          notes.keyAfter = true;
          const which = notes.shown;
          setTimeout(() => endNote(which), Math.max(0, notes.since + 3000 - performance.now()));
        }
        keys.push(word);
        if (waiter) {
          const resolve = waiter;
          waiter = null;
          resolve();
        }
      },
      idle() { return waiter !== null && keys.length === 0; },
      keyWord(event) {
        const alt = event.altKey && !event.getModifierState('AltGraph');
        const ctrl = event.ctrlKey && !event.getModifierState('AltGraph');
        text(0, event.key);
        text(1, event.code);
        return module._web_key(ctrl ? 1 : 0, alt ? 1 : 0);
      },
      namedKey(name) {
        text(0, name);
        return module._web_named_key();
      },
      typedKeys() { return module.UTF8ToString(module._web_typed_keys()); },
      showView() { return module._web_show_view() !== 0; },
      // Another program's file as a signal file's text, or "!" and why not.
      importSignal(bytes, column) {
        const at = module._malloc(Math.max(1, bytes.length));
        module.HEAPU8.set(bytes, at);
        const result = module.UTF8ToString(module._web_import(at, bytes.length, column));
        module._free(at);
        return result;
      },
      showNote(text) { page.note(text); },
      fitWidth(w, h, frameWidth) { return module._web_fit_width(w, h, frameWidth); },
      files() { return FS; },
      abandon() { gone = true; toneOff(); },
      ready: false,
      adapter,
    };
    current = instance;
    module = {
      page,
      arguments: [adapter, script],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    };
    createWavedemo(module).catch((error) => {
      if (!gone) failed('The demonstration cannot start: ' + (error && error.message ? error.message : error));
    });
  }

  // The screen in the old monitor's 4:3 shape, as large as the space allows, in
  // whole device pixels per emulated column where that fits.
  // With the wavelet view the two share the space, side by side where the page
  // is wide, one above the other where it is tall.
  function fit() {
    if (!current || canvas.hidden || !canvas.width) return;
    const ratio = window.devicePixelRatio || 1;
    const areaBox = $('screen-area');
    const two = !viewCanvas.hidden;
    const stacked = two && window.matchMedia('(max-width: 760px), (orientation: portrait)').matches;
    areaBox.classList.toggle('stacked', stacked);
    const area = areaBox.getBoundingClientRect();
    const gap = two ? 8 : 0;
    const w = Math.floor(((two && !stacked ? (area.width - gap) / 2 : area.width)) * ratio);
    const h = Math.floor(((stacked ? (area.height - gap) / 2 : area.height)) * ratio);
    const width = current.fitWidth(w, h, canvas.width);
    for (const target of two ? [canvas, viewCanvas] : [canvas]) {
      target.style.width = width / ratio + 'px';
      target.style.height = Math.floor(width * 3 / 4) / ratio + 'px';
    }
  }

  // Keys go to the program while the screen (or nothing in particular) has the
  // focus; a control in use keeps its own keys.
  function screenHasFocus() {
    const active = document.activeElement;
    return !active || active === canvas || active === document.body || active === document.documentElement;
  }

  function onKeyDown(event) {
    if (!current || !current.ready || !screenHasFocus() || event.metaKey || event.isComposing) return;
    startAudio();
    const word = current.keyWord(event);
    if (word < 0) return;
    if (word === 1 << 17) {
      event.preventDefault();
      if (!event.repeat) showView(!viewShown);
      return;
    }
    if (!(word & 0x10000)) event.preventDefault();
    current.push(word & 0xffff);
  }

  function sendNamed(name) {
    if (!current || !current.ready) return;
    startAudio();
    const word = current.namedKey(name);
    if (word >= 0) current.push(word);
  }

  function setUpTouch() {
    const row = $('touch-keys');
    for (const name of touchKeys) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = name;
      button.dataset.key = name;
      // The button takes no focus, so the screen keeps it.
      button.addEventListener('mousedown', (event) => event.preventDefault());
      button.addEventListener('click', () => sendNamed(name));
      row.appendChild(button);
    }
    const field = $('type-field');
    const hand = () => {
      for (const ch of field.value) sendNamed(ch);
      field.value = '';
    };
    field.addEventListener('input', (event) => { if (!event.isComposing) hand(); });
    field.addEventListener('compositionend', hand);
    field.addEventListener('keydown', (event) => {
      const named = { Enter: 'Enter', Escape: 'Esc', Backspace: 'Backspace' }[event.key];
      if (!named || event.isComposing || (named === 'Backspace' && field.value)) return;
      event.preventDefault();
      sendNamed(named);
      if (named !== 'Backspace') focusScreen();
    });
    const showTouch = () => { $('touch').hidden = false; fit(); };
    if (navigator.maxTouchPoints > 0 || window.matchMedia('(any-pointer: coarse)').matches) showTouch();
    window.addEventListener('touchstart', showTouch, { once: true, passive: true });
  }

  function listFiles() {
    wavedemoFiles.list(current && current.files(), focusScreen);
  }

  function savePicture() {
    if (canvas.hidden) return;
    // Each screen pixel becomes a block of scale by scale, with crisp edges.
    const scale = Number($('picture-scale').value) || 1;
    const picture = document.createElement('canvas');
    picture.width = canvas.width * scale;
    picture.height = canvas.height * scale;
    const drawn = picture.getContext('2d');
    drawn.imageSmoothingEnabled = false;
    drawn.drawImage(canvas, 0, 0, picture.width, picture.height);
    let saved = 0;
    try { saved = Number(localStorage.getItem(picturesKey)) || 0; } catch (error) { /* not kept */ }
    const name = 'WAVE' + String(saved % 9999 + 1).padStart(4, '0') + '.PNG';
    picture.toBlob((blob) => { if (blob) wavedemoFiles.download(blob, name); }, 'image/png');
    try { localStorage.setItem(picturesKey, String(saved + 1)); } catch (error) { /* not kept */ }
  }

  function copyLink() {
    if (!current) return;
    const address = new URL(location.href);
    address.search = '?adapter=' + current.adapter;
    address.hash = 'keys=' + encodeURIComponent(current.typedKeys());
    const field = $('link');
    field.value = address.href;
    field.hidden = false;
    if (navigator.clipboard) navigator.clipboard.writeText(address.href).catch(() => {});
  }

  function boot() {
    const wanted = new URLSearchParams(location.search).get('adapter');
    const adapter = adapters.includes(wanted) ? wanted : 'vga';
    $('adapter').value = adapter;
    const hash = location.hash.startsWith('#keys=') ? decodeURIComponent(location.hash.slice(6)) : '';
    setUpTouch();
    document.addEventListener('keydown', onKeyDown);
    canvas.addEventListener('mousedown', () => focusScreen());
    new ResizeObserver(fit).observe($('screen-area'));
    window.addEventListener('resize', fit);
    $('restart').addEventListener('click', () => start($('adapter').value, ''));
    $('adapter').addEventListener('change', () => {
      const chosen = $('adapter').value;
      history.replaceState(null, '', '?adapter=' + chosen);
      start(chosen, '');
      focusScreen();
    });
    $('save-picture').addEventListener('click', () => { savePicture(); focusScreen(); });
    $('copy-link').addEventListener('click', () => { copyLink(); focusScreen(); });
    $('toggle-view').addEventListener('click', () => { showView(!viewShown); focusScreen(); });
    $('upload').addEventListener('change', async (event) => {
      if (current) await wavedemoFiles.upload(event.target.files, current.files(), current);
      listFiles();
      event.target.value = '';
      focusScreen();
    });
    start(adapter, hash);
  }

  return { boot, failed };
})();
