// The program's WebAssembly code, fetched and compiled once for every start of
// the demonstration: asked for as the page loads, since on a slow network a
// first visit waits for little else, and not fetched again at a new start.
'use strict';

const wavedemoModuleFile = (() => {
  let compiled = null;

  function compile() {
    if (!compiled) {
      const fetched = () => fetch('wavedemo.wasm', { credentials: 'same-origin' }).then((answer) => {
        if (!answer.ok) throw new Error('wavedemo.wasm is missing on the server');
        return answer;
      });
      // Compiled as it arrives; a server that sends it under another type is
      // read whole instead.
      compiled = fetched().then((answer) => WebAssembly.compileStreaming(answer)
        .catch(() => fetched().then((again) => again.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes))));
      compiled.catch(() => { compiled = null; });  // asked for again at the next start
    }
    return compiled;
  }

  // Emscripten's hook for making the instance: `done(instance)` once it is made,
  // `fail(error)` if it cannot be.
  function instantiate(imports, done, fail) {
    compile().then((code) => WebAssembly.instantiate(code, imports)).then((instance) => done(instance), fail);
    return {};
  }

  if (typeof WebAssembly === 'object' && location.protocol !== 'file:') compile();

  return { instantiate };
})();
