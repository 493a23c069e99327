// The program ends by exit(), which unwinds the module with an ExitStatus; it is
// the normal end, already shown on the page, not an error for the console.
'use strict';

(() => {
  const isEnd = (thrown) => thrown !== null && typeof thrown === 'object' && thrown.name === 'ExitStatus';
  window.addEventListener('error', (event) => { if (isEnd(event.error)) event.preventDefault(); });
  window.addEventListener('unhandledrejection', (event) => { if (isEnd(event.reason)) event.preventDefault(); });
})();
