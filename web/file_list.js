// The files beside the screen: the program's folder listed with Download and
// Delete for each, the last deletion undoable, and uploads into it.
'use strict';

const wavedemoFiles = (() => {
  const $ = (id) => document.getElementById(id);

  // Text from a file (its name, or why a reader refused it) as the page shows
  // it: control characters, unpaired halves and bytes that were no UTF-8 become
  // '?', so that nothing unprintable reaches the note line or the list.
  function printable(text) {
    return String(text).replace(/[\p{Cc}\p{Cf}\p{Cs}\p{Co}\p{Cn}\uFFFD]/gu, '?');
  }

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function button(text, className, action) {
    const made = document.createElement('button');
    made.type = 'button';
    made.textContent = text;
    made.className = className;
    made.addEventListener('click', action);
    return made;
  }

  // What the page gives: `done()` after a control did its job (the keys go back
  // to the screen), `note(text)` for the line under the screen.
  let page = { done: () => {}, note: () => {} };
  // The file deleted last, until it is restored or another one is deleted.
  let deleted = null;

  const refusal = (why) => (why === wavedemoStore.full
    ? "THE BROWSER'S STORAGE FOR THIS PAGE IS FULL" : 'THE BROWSER REFUSED TO STORE IT');

  function list() {
    const files = $('files');
    files.replaceChildren();
    for (const name of wavedemoStore.names()) {
      const item = document.createElement('li');
      const label = document.createElement('span');
      label.className = 'name';
      label.textContent = printable(name);
      label.title = printable(name);
      const get = button('Download', 'download', () => {
        download(new Blob([wavedemoStore.read(name)], { type: 'application/octet-stream' }), name);
        page.done();
      });
      get.setAttribute('aria-label', 'Download ' + printable(name));
      const remove = button('Delete', 'delete', () => removeFile(name));
      remove.setAttribute('aria-label', 'Delete ' + printable(name));
      item.dataset.name = name;
      item.append(label, get, remove);
      files.appendChild(item);
    }
    const undo = $('undo-delete');
    undo.hidden = !deleted;
    if (deleted) $('undo-text').textContent = 'Deleted ' + printable(deleted.name) + '.';
  }

  async function removeFile(name) {
    let bytes = null;
    try {
      bytes = wavedemoStore.read(name);
    } catch (error) {
      // Another tab deleted it first.
      list();
      page.done();
      return;
    }
    const why = await wavedemoStore.remove(name);
    if (why) {
      page.note(printable(name).toUpperCase() + ' IS NOT DELETED: ' + refusal(why));
    } else {
      deleted = { name, bytes };
    }
    list();
    page.done();
  }

  async function undoDelete() {
    const restored = deleted;
    if (!restored) return;
    const why = await wavedemoStore.write(restored.name, restored.bytes);
    if (why) page.note(printable(restored.name).toUpperCase() + ' IS NOT RESTORED: ' + refusal(why));
    else deleted = null;
    list();
    page.done();
  }

  // Names that are one file to the program (it finds a name whatever its case).
  function existing(name, program) {
    return wavedemoStore.names().filter((stored) => program.sameFile(stored, name));
  }

  async function upload(files, program) {
    for (const file of files) {
      const name = file.name.replace(/^.*[\\/]/, '');
      if (!name || name.startsWith('.')) continue;
      const shown = printable(name).toUpperCase();
      const bytes = new Uint8Array(await file.arrayBuffer());
      // Recordings, arrays and spreadsheet exports become signal files on the way
      // in, as the module names them; everything else is stored as it is.
      const imported = program.importName(name);
      let stored = name, contents = bytes;
      if (imported) {
        const signal = program.importSignal(bytes, Number($('upload-column').value) || 1);
        if (signal.startsWith('!')) {
          page.note(printable(shown + ': ' + signal.slice(1).toUpperCase()));
          continue;
        }
        stored = imported;
        contents = new TextEncoder().encode(signal);
      }
      const replaced = existing(stored, program);
      if (replaced.length
        && !window.confirm('Replace ' + replaced.map(printable).join(' and ') + ' with the uploaded '
          + printable(name) + '?')) continue;
      let why = await wavedemoStore.write(stored, contents);
      for (const old of replaced) if (!why && old !== stored) why = await wavedemoStore.remove(old);
      if (why) page.note(shown + ' IS NOT STORED: ' + refusal(why));
    }
    list();
  }

  function setUp(given) {
    page = given;
    wavedemoStore.onChange(list);
    $('undo-delete-button').addEventListener('click', undoDelete);
    $('upload').addEventListener('change', async (event) => {
      const program = given.program();
      if (program) await upload(event.target.files, program);
      event.target.value = '';
      page.done();
    });
  }

  return { setUp, list, download, printable };
})();
