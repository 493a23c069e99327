// Links that carry their files: the files a link's keys name that the site does
// not ship, packed into the address (JSON, deflated, base64url) and unpacked
// into the page's storage when the link is opened.
'use strict';

const wavedemoLinkFiles = (() => {
  const folder = wavedemoStore.folder;

  async function through(stream, bytes) {
    return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer());
  }

  function toBase64Url(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64Url(text) {
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }

  async function pack(files) {
    const json = new TextEncoder().encode(JSON.stringify(files));
    return toBase64Url(await through(new CompressionStream('deflate-raw'), json));
  }

  // The files of a link, or null when its text is no packed file list.
  async function unpack(text) {
    try {
      const files = JSON.parse(new TextDecoder().decode(
        await through(new DecompressionStream('deflate-raw'), fromBase64Url(text))));
      return files && typeof files === 'object' && !Array.isArray(files) ? files : null;
    } catch (error) {
      return null;
    }
  }

  function readText(FS, path) {
    try {
      return new TextDecoder().decode(FS.readFile(path));
    } catch (error) {
      return null;
    }
  }

  // The stored files whose names the keys type (the program finds a name whatever
  // its case), but for the site's examples as it ships them.
  async function named(keys, FS) {
    const files = {};
    const typed = keys.toUpperCase();
    for (const name of FS.readdir(folder).sort()) {
      const path = folder + '/' + name;
      if (name.startsWith('.') || !FS.isFile(FS.stat(path).mode) || !typed.includes(name.toUpperCase())) continue;
      const text = readText(FS, path);
      let shipped = null;
      try {
        const answer = await fetch('examples/' + encodeURIComponent(name));
        if (answer.ok) shipped = await answer.text();
      } catch (error) { /* not shipped */ }
      if (text !== null && text !== shipped) files[name] = text;
    }
    return files;
  }

  // Writes a link's files into the storage's folder; one of the user's that holds
  // something else is replaced only when `ask(name)` says so. Returns the paths
  // written, for the storage to keep.
  function bring(files, FS, ask) {
    const written = [];
    for (const [name, text] of Object.entries(files)) {
      if (typeof text !== 'string' || !/^[A-Za-z0-9._-]{1,14}$/.test(name)) continue;
      const path = folder + '/' + name;
      const present = readText(FS, path);
      if (present !== null && present !== text && !ask(name)) continue;
      FS.writeFile(path, text);
      written.push(path);
    }
    return written;
  }

  // The keys and the files as a lesson file of one step, for a link too long to mail.
  function lessonText(keys, files) {
    let text = 'title Keys typed on the page\n\n';
    for (const [name, content] of Object.entries(files)) text += 'file ' + name + '\n' + content.trimEnd() + '\n\n';
    return text + 'step\nkeys ' + keys + '\n';
  }

  return { pack, unpack, named, bring, lessonText };
})();
