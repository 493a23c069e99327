// The files beside the screen: the program's folder listed with Download and
// Delete for each, and uploads into it.
'use strict';

const wavedemoFiles = (() => {
  const $ = (id) => document.getElementById(id);
  const folder = wavedemoStore.folder;

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // `done` runs after a button did its job (the page gives the keys back to the
  // screen).
  function list(FS, done) {
    const files = $('files');
    files.replaceChildren();
    if (!FS) return;
    for (const name of FS.readdir(folder).sort()) {
      if (name.startsWith('.')) continue;
      const path = folder + '/' + name;
      if (!FS.isFile(FS.stat(path).mode)) continue;
      const item = document.createElement('li');
      const label = document.createElement('span');
      label.className = 'name';
      label.textContent = name;
      const get = document.createElement('button');
      get.type = 'button';
      get.textContent = 'Download';
      get.className = 'download';
      get.addEventListener('click', () => {
        download(new Blob([FS.readFile(path)], { type: 'application/octet-stream' }), name);
        done();
      });
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'Delete';
      remove.className = 'delete';
      remove.addEventListener('click', async () => {
        FS.unlink(path);
        await wavedemoStore.sync(FS, false).catch(() => {});
        list(FS, done);
        done();
      });
      item.dataset.name = name;
      item.append(label, get, remove);
      files.appendChild(item);
    }
  }

  // Recordings, arrays and spreadsheet exports become signal files on the way in,
  // under their name with .txt; everything else is stored as it is.
  // `program` gives importSignal(bytes, column) and showNote(text).
  const importable = /\.(wav|npy|csv)$/i;

  async function upload(files, FS, program) {
    if (!FS) return;
    for (const file of files) {
      const name = file.name.replace(/^.*[\\/]/, '');
      if (!name || name.startsWith('.')) continue;
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (!importable.test(name)) {
        FS.writeFile(folder + '/' + name, bytes);
        continue;
      }
      const signal = program.importSignal(bytes, Number($('upload-column').value) || 1);
      if (signal.startsWith('!')) {
        program.showNote((name + ': ' + signal.slice(1)).toUpperCase());
      } else {
        FS.writeFile(folder + '/' + name.replace(importable, '.txt'), signal);
      }
    }
    await wavedemoStore.sync(FS, false).catch(() => {});
  }

  return { list, upload, download };
})();
