// The program's files in the browser's storage: the folder the program works in
// is kept in IndexedDB as one record a file, so that a write stores that file
// alone and never takes back what another tab of the page wrote or deleted.
// Tabs tell each other which file changed over a BroadcastChannel; each then
// reads that record again, so all of them end with what the storage holds.
'use strict';

const wavedemoStore = (() => {
  const folder = '/files';
  // The database, its version and its records are those of Emscripten's IDBFS,
  // which earlier versions of the page used: files stored then are still there.
  const databaseName = '/files';
  const databaseVersion = 21;
  const records = 'FILE_DATA';
  const seededKey = 'wavedemo.examples-added';
  // A storage that has not answered a job by then is taken as refusing, as a
  // full disk answers at once. The first visit fetches the examples as well.
  const answerMs = 1000;
  const openingMs = 10000;
  const full = 1, refused = 2;

  let FS = null;
  let database = null;
  let changed = () => {};
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('wavedemo.files') : null;

  // Storage work runs one job at a time, in the order asked, so that another
  // tab's change never lands between a write and its storing. Each job has its
  // time, whatever it waits for: opening, reading again, a second try.
  let jobs = Promise.resolve();
  let deadline = 0;
  function queued(job, ms = answerMs) {
    const done = jobs.then(() => {
      deadline = performance.now() + ms;
      return job();
    });
    jobs = done.catch(() => {});
    return done;
  }

  function withinTime(promise, what) {
    let timer = 0;
    const late = new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new DOMException(what + ' did not answer', 'TimeoutError')),
        Math.max(0, deadline - performance.now()));
    });
    return Promise.race([promise, late]).finally(() => clearTimeout(timer));
  }

  function openDatabase() {
    return withinTime(new Promise((resolve, reject) => {
      const request = indexedDB.open(databaseName, databaseVersion);
      request.onupgradeneeded = () => {
        const store = request.result.objectStoreNames.contains(records)
          ? request.transaction.objectStore(records) : request.result.createObjectStore(records);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => {
        const opened = request.result;
        // Another tab deleting or upgrading the database waits for this one to
        // close; the next write opens it again.
        opened.onversionchange = () => { opened.close(); if (database === opened) database = null; };
        opened.onclose = () => { if (database === opened) database = null; };
        resolve(opened);
      };
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new DOMException('the storage is in use by an older page', 'InvalidStateError'));
    }), 'the storage');
  }

  // A connection the browser closed throws at the start of a transaction; the
  // next job opens another.
  function closed(error) {
    if (error && error.name === 'InvalidStateError') database = null;
    return error;
  }

  async function connected() {
    if (!database) {
      database = await openDatabase();
      // Opened again after it was closed or deleted: show what it holds now.
      if (FS) await reload();
    }
    return database;
  }

  // One transaction over the records; resolves with what `work` gives when it
  // is committed, rejects when it fails at any stage: at the start, on an error,
  // on an abort (a full quota shows only there, at commit), or in no time.
  function transaction(db, mode, work) {
    let started;
    try {
      started = db.transaction(records, mode);
    } catch (error) {
      return Promise.reject(closed(error));
    }
    return withinTime(new Promise((resolve, reject) => {
      let result;
      started.oncomplete = () => resolve(result);
      started.onabort = () => reject(started.error || new DOMException('the transaction was aborted', 'AbortError'));
      try {
        result = work(started.objectStore(records));
      } catch (error) {
        try { started.abort(); } catch (ignored) { /* already over */ }
        reject(error);
      }
    }), 'the storage').catch((error) => {
      // Abandoned after the time, it must not commit later behind the program's back.
      try { started.abort(); } catch (ignored) { /* already over */ }
      throw error;
    });
  }

  // A transaction on the open connection, or on a new one when the browser had
  // closed that.
  async function committed(mode, work) {
    try {
      return await transaction(await connected(), mode, work);
    } catch (error) {
      if (database) throw error;
      return transaction(await connected(), mode, work);
    }
  }

  function why(error) {
    return error && error.name === 'QuotaExceededError' ? full : refused;
  }

  const pathOf = (name) => folder + '/' + name;
  function normal(path) {
    const parts = [];
    for (const part of path.split('/')) {
      if (part === '..') parts.pop(); else if (part && part !== '.') parts.push(part);
    }
    return '/' + parts.join('/');
  }
  const nameOf = (path) => path.slice(folder.length + 1);

  function entryOf(path) {
    const stat = FS.stat(path);
    if (FS.isDir(stat.mode)) return { timestamp: stat.mtime, mode: stat.mode };
    return { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) };
  }

  function put(path, entry) {
    if (FS.isDir(entry.mode)) {
      FS.mkdirTree(path, entry.mode);
    } else {
      FS.writeFile(path, entry.contents);
      FS.chmod(path, entry.mode);
    }
    FS.utime(path, entry.timestamp.getTime(), entry.timestamp.getTime());
  }

  function removeLocal(path) {
    try {
      if (FS.isDir(FS.stat(path).mode)) FS.rmdir(path); else FS.unlink(path);
    } catch (error) { /* already gone, or a folder with files */ }
  }

  function sameEntry(path, entry) {
    try {
      const stat = FS.stat(path);
      return stat.mtime.getTime() === entry.timestamp.getTime() && stat.mode === entry.mode
        && (!entry.contents || stat.size === entry.contents.length);
    } catch (error) {
      return false;
    }
  }

  // The folder as the storage holds it: every record in, every file without one out.
  async function reload() {
    const db = database;
    const stored = new Map();
    await transaction(db, 'readonly', (files) => {
      const cursor = files.openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return;
        if (typeof at.key === 'string' && at.key.startsWith(folder + '/')) stored.set(at.key, at.value);
        at.continue();
      };
    });
    const paths = [...stored.keys()].sort();
    for (const path of paths) if (!sameEntry(path, stored.get(path))) put(path, stored.get(path));
    for (const name of FS.readdir(folder)) {
      const path = pathOf(name);
      if (name !== '.' && name !== '..' && !name.startsWith('.') && !stored.has(path)) removeLocal(path);
    }
  }

  function announce(path) {
    if (channel) channel.postMessage({ path });
  }

  // The examples, all at once, asked for as the page loads on a first visit: on
  // a slow network they come while the module does, not a latency each after it.
  let examples = null;
  function fetchExamples() {
    examples = examples || (async () => {
      const names = await (await fetch('examples/index.json')).json();
      return [names, await Promise.all(names.map(async (name) => {
        const response = await fetch('examples/' + name);
        if (!response.ok) throw new Error('examples/' + name + ' is missing on the server');
        return new Uint8Array(await response.arrayBuffer());
      }))];
    })();
    examples.catch(() => { examples = null; });  // asked for again at the next start
    return examples;
  }
  try {
    if (!localStorage.getItem(seededKey)) fetchExamples();
  } catch (error) { /* no local storage: the start says so */ }

  async function seed() {
    const [names, contents] = await fetchExamples();
    const entries = names.map((name, k) => {
      FS.writeFile(pathOf(name), contents[k]);
      return [pathOf(name), entryOf(pathOf(name))];
    });
    await committed('readwrite', (files) => {
      for (const [path, entry] of entries) files.put(entry, path);
    });
    for (const [path] of entries) announce(path);
    localStorage.setItem(seededKey, '1');
  }

  // Emscripten's rename over a file leaves the replaced file in its table of
  // names: once the new one is deleted, the old one would be found and read
  // again under that name, though no folder lists it.
  function mendRename(fs) {
    const rename = fs.rename;
    fs.rename = (from, to) => {
      let replaced = null;
      try { replaced = fs.lookupPath(to).node; } catch (error) { /* nothing there */ }
      rename(from, to);
      if (replaced && fs.lookupPath(to).node !== replaced) fs.hashRemoveNode(replaced);
    };
  }

  // Makes the folder, fills it from the storage (the example files on the first
  // visit) and makes it the current one; throws when the browser refuses the
  // storage. Each start of the program brings a new file system.
  function open(fs) {
    return queued(async () => {
      if (!window.indexedDB) throw new Error('it has no IndexedDB');
      FS = null;
      await connected();
      FS = fs;
      mendRename(FS);
      FS.mkdir(folder);
      await reload();
      if (!localStorage.getItem(seededKey)) await seed();
      FS.chdir(folder);
    }, openingMs);
  }

  // Stores the file at `path` as the program has just written it: 0 when
  // stored, `full` when the storage has no room, `refused` otherwise. The file's
  // text is taken now, before any other job may change the folder.
  function keep(path) {
    const absolute = normal(path.startsWith('/') ? path : FS.cwd() + '/' + path);
    // Files outside the folder live only as long as the page.
    if (!absolute.startsWith(folder + '/') || nameOf(absolute).includes('/')) return Promise.resolve(0);
    let entry;
    try {
      entry = entryOf(absolute);
    } catch (error) {
      entry = null;
    }
    return store(absolute, entry);
  }

  // Stores `entry` as the record of `path`, or removes it for null; the folder
  // then holds the same.
  function store(path, entry) {
    return queued(async () => {
      try {
        await committed('readwrite', (files) => (entry ? files.put(entry, path) : files.delete(path)));
      } catch (error) {
        console.warn('The browser did not store ' + nameOf(path) + ':', error);
        return why(error);
      }
      if (entry) put(path, entry); else removeLocal(path);
      announce(path);
      changed();
      return 0;
    });
  }

  // What the file list does: a file's bytes into the folder and the storage, or
  // out of both. Resolves with 0, `full` or `refused`; on a refusal the folder
  // is as it was.
  function write(name, bytes) {
    const path = pathOf(name);
    const entry = { timestamp: new Date(), mode: 0o100644, contents: bytes };
    return store(path, entry);
  }

  function remove(name) {
    return store(pathOf(name), null);
  }

  // Another tab changed a file: read its record again.
  function follow(path) {
    return queued(async () => {
      if (!FS || typeof path !== 'string' || !path.startsWith(folder + '/')) return;
      const entry = (await committed('readonly', (files) => files.get(path))).result;
      if (entry) {
        if (!sameEntry(path, entry)) put(path, entry);
      } else {
        removeLocal(path);
      }
      changed();
    }).catch((error) => console.warn('The browser did not read what another tab stored:', error));
  }

  if (channel) channel.onmessage = (event) => follow(event.data && event.data.path);
  // Without the channel, or after a message missed while the tab slept, coming
  // back to the tab reads the whole folder again.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState !== 'visible' || !FS) return;
    queued(async () => { await connected(); await reload(); changed(); })
      .catch((error) => console.warn('The browser did not read the stored files:', error));
  });

  return {
    folder,
    full,
    refused,
    open,
    keep,
    write,
    remove,
    names: () => (FS ? FS.readdir(folder).filter((name) => !name.startsWith('.')
      && FS.isFile(FS.stat(pathOf(name)).mode)).sort() : []),
    read: (name) => FS.readFile(pathOf(name)),
    onChange(callback) { changed = callback; },
  };
})();
