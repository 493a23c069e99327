// The page's calls into a running module: a key as it arrives, a named key, the
// keys typed so far, picture names, the upload's import, the layout. `how` is
// what the module says of its calls when it starts (the bits of a key's
// modifiers and answers, the size of the text buffer).
'use strict';

function moduleCalls(module, how, frame) {
  // The module's text buffer; a longer text is cut, and is no key either way.
  const text = (which, value) => module().stringToUTF8(value, module()._web_text(which), how().textBytes);
  return {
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
