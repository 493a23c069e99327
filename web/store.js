// The program's files in the browser's storage: the folder the program works in,
// kept in IndexedDB between visits, with the example files added on the first.
'use strict';

const wavedemoStore = (() => {
  const folder = '/files';
  const seededKey = 'wavedemo.examples-added';

  // FS.syncfs calls must not overlap: they run one after another.
  let syncs = Promise.resolve();
  function sync(FS, populate) {
    const done = syncs.then(() => new Promise((resolve, reject) =>
      FS.syncfs(populate, (error) => (error ? reject(error) : resolve()))));
    syncs = done.catch(() => {});
    return done;
  }

  // Mounts the folder, fills it from the storage and makes it the current one;
  // throws when the browser refuses the storage.
  async function open(FS, IDBFS) {
    if (!window.indexedDB) throw new Error('it has no IndexedDB');
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    await sync(FS, true);
    if (!localStorage.getItem(seededKey)) {
      const names = await (await fetch('examples/index.json')).json();
      for (const name of names) {
        const response = await fetch('examples/' + name);
        if (!response.ok) throw new Error('examples/' + name + ' is missing on the server');
        FS.writeFile(folder + '/' + name, new Uint8Array(await response.arrayBuffer()));
      }
      await sync(FS, false);
      localStorage.setItem(seededKey, '1');
    }
    FS.chdir(folder);
  }

  // Stores what changed in the folder; false when the browser refused it.
  async function keep(FS) {
    try {
      await sync(FS, false);
      return true;
    } catch (error) {
      console.warn('The browser did not store the files:', error);
      return false;
    }
  }

  return { folder, open, keep, sync };
})();
