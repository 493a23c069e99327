// Links that carry their files: the files a link's keys name that the site does
// not ship, packed into the address (JSON, deflated, base64url) and unpacked
// into the page's storage when the link is opened (checked first: link_check.js).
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

  // A text deflated and URL-safe, as wavedemoLinkCheck unpacks it.
  async function packText(text) {
    return toBase64Url(await through(new CompressionStream('deflate-raw'), new TextEncoder().encode(text)));
  }

  const pack = (files) => packText(JSON.stringify(files));

  function readText(FS, path) {
    try {
      return new TextDecoder().decode(FS.readFile(path));
    } catch (error) {
      return null;
    }
  }

  // The stored files whose names the keys type (as the module finds a name), but
  // for the site's examples as it ships them.
  async function named(keys, program) {
    const FS = program.files();
    const files = {};
    for (const name of FS.readdir(folder).sort()) {
      const path = folder + '/' + name;
      if (name.startsWith('.') || !FS.isFile(FS.stat(path).mode) || !program.keysNameFile(keys, name)) continue;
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

  // Writes a link's files into the storage's folder as the module brings a
  // lesson's: one of the user's that holds something else is replaced only when
  // `ask(name)` says so. Returns the paths written, for the storage to keep, and
  // why any other file was not.
  function bring(files, program, ask) {
    const written = [], refused = [];
    for (const [name, text] of Object.entries(files)) {
      if (typeof text !== 'string') continue;
      let answer = program.bringLinkFile(name, text, false);
      if (answer.startsWith('?') && ask(answer.slice(1))) answer = program.bringLinkFile(name, text, true);
      if (answer.startsWith('!')) refused.push(answer.slice(1));
      else if (!answer.startsWith('?')) written.push(folder + '/' + answer);
    }
    return { written, refused };
  }

  return { pack, packText, named, bring };
})();
