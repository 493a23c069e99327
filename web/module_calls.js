// The page's calls into a running module: a key as it arrives, a named key, the
// keys typed so far, picture names, the upload's import, the layout. `how` is
// what the module says of its calls when it starts (the bits of a key's
// modifiers and answers, the size of the text buffer).
'use strict';

function moduleCalls(module, how, frame) {
  // The module's text buffer; a longer text is cut, and is no key either way.
  const text = (which, value) => module().stringToUTF8(value, module()._web_text(which), how().textBytes);

  // One of the module's rules (frontends/web_rules.cpp): texts are copied in
  // whole, a list of numbers as doubles with its length after it, and the
  // answer is read as a text unless `number`.
  function ask(name, args, number = false) {
    const m = module();
    const held = [];
    const values = [];
    for (const arg of args) {
      if (typeof arg === 'string') {
        const size = arg.length * 3 + 1;  // a UTF-16 unit is at most 3 bytes of UTF-8
        const at = m._malloc(size);
        m.stringToUTF8(arg, at, size);
        held.push(at);
        values.push(at);
      } else if (Array.isArray(arg)) {
        const at = m._malloc(Math.max(1, arg.length) * 8);
        new Float64Array(m.HEAPU8.buffer, at, arg.length).set(arg);
        held.push(at);
        values.push(at, arg.length);
      } else {
        values.push(Number(arg));
      }
    }
    try {
      const answer = m['_' + name](...values);
      return number ? answer : m.UTF8ToString(answer);
    } finally {
      for (const at of held) m._free(at);
    }
  }

  return {
    // A file a link brings: its path, '?' and the path when it would replace
    // another of the user's unless `replace`, or '!' and why not.
    bringLinkFile: (name, text, replace) => ask('web_bring_link_file', [name, text, replace ? 1 : 0]),
    // Why a link may not bring a file of this name, or ''.
    linkNameProblem: (name) => ask('web_link_name_problem', [name]),
    forgetLinkKeys: () => module()._web_forget_link_keys(),
    sameFile: (a, b) => ask('web_same_file', [a, b], true) !== 0,
    keysNameFile: (keys, name) => ask('web_keys_name_file', [keys, name], true) !== 0,
    // The name an upload is imported under, or '' when it is stored as it is.
    importName: (name) => ask('web_import_name', [name]),
    // The lesson text for keys and files ({name: text}), or '!' and why not.
    lessonText(title, keys, files) {
      for (const [name, content] of Object.entries(files)) ask('web_lesson_file', [name, content], true);
      return ask('web_lesson_text', [title, keys]);
    },
    lessonTitle: (lesson) => ask('web_lesson_title', [lesson]),
    // The lab command of each of the page's lab controls.
    labCommand: {
      threshold: (mode, value, universal, finest) =>
        ask('web_lab_threshold', [mode, value, universal ? 1 : 0, finest]),
      signal: (formula, length) => ask('web_lab_signal', [formula, length]),
      samples: (values) => ask('web_lab_samples', [values]),
      wavelet: (name, side) => ask('web_lab_wavelet', [name, side]),
      scale: (word) => ask('web_lab_scale', [word]),
      map: (word) => ask('web_lab_map', [word]),
    },
    // A key event; true when the browser should not act on it.
    keyDown(event) {
      const m = module(), bits = how();
      const altGraph = event.getModifierState('AltGraph');
      text(0, event.key);
      text(1, event.code);
      const mods = (event.ctrlKey && !altGraph ? bits.ctrl : 0) | (event.altKey && !altGraph ? bits.alt : 0)
        | (event.repeat ? bits.repeat : 0);
      return m._web_key_down(mods) === bits.used;
    },
    // A click or a touch at the view's pixel (x, y), the view width by height.
    viewClick(x, y, width, height) { module()._web_view_click(x, y, width, height); },
    pressNamed(name) {
      text(0, name);
      return module()._web_press_named() !== how().nobodys;
    },
    typedKeys() { return module().UTF8ToString(module()._web_typed_keys()); },
    pictureName(n) { return module().UTF8ToString(module()._web_picture_name(n)); },
    // Another program's file as a signal file's text, or "!" and why not.
    importSignal(bytes, column) {
      const m = module();
      const at = m._malloc(Math.max(1, bytes.length));
      m.HEAPU8.set(bytes, at);
      const result = m.UTF8ToString(m._web_import(at, bytes.length, column));
      m._free(at);
      return result;
    },
    // A note the page showed itself, whose time the module keeps.
    noteShown() { module()._web_note_shown(); },
    // Where the screen (and the view, `two`) go in a space of device pixels.
    layout(w, h, ratio, two) {
      const f = frame();
      return JSON.parse(module().UTF8ToString(module()._web_layout(w, h, ratio, f.width, f.height, two ? 1 : 0)));
    },
  };
}
