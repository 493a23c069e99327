// What a link carries besides its keys (the files after &files=, a lesson after
// #lesson-text=), unpacked and checked before anything of it runs: someone else
// wrote it. Each refusal is one line that says what is wrong.
'use strict';

const wavedemoLinkCheck = (() => {
  // A signal or coefficient file of 312 samples is under 8 KB; these leave room
  // for files written by hand and stop a small link that inflates without end
  // as soon as the limit has come out, before it holds the tab's memory.
  const longestFile = 256 * 1024;
  const longestLink = 1024 * 1024;
  const kib = (bytes) => `${bytes / 1024} KiB`;

  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = new Uint8Array(binary.length);
    for (let at = 0; at < binary.length; ++at) bytes[at] = binary.charCodeAt(at);
    return bytes;
  }

  // The inflated bytes, or why not (what they are, to follow 'is' or 'are').
  // The stream inflates each piece it is given whole, in one task: fed 1 KiB at
  // a time, a piece is at most about 1 MiB inflated, and reading stops past `limit`.
  const piece = 1024;
  async function inflate(bytes, limit) {
    const stream = new DecompressionStream('deflate-raw');
    const writer = stream.writable.getWriter();
    const reader = stream.readable.getReader();
    (async () => {
      for (let at = 0; at < bytes.length; at += piece) await writer.write(bytes.subarray(at, at + piece));
      await writer.close();
    })().catch(() => { /* the reader says why */ });
    const pieces = [];
    let size = 0;
    for (;;) {
      let read;
      try {
        read = await reader.read();
      } catch (error) {
        return { error: 'not deflated data' };
      }
      if (read.done) break;
      size += read.value.length;
      if (size > limit) {
        reader.cancel().catch(() => {});
        writer.abort().catch(() => {});
        return { error: `more than ${kib(limit)} once inflated, more than a link may bring` };
      }
      pieces.push(read.value);
    }
    const whole = new Uint8Array(size);
    let at = 0;
    for (const part of pieces) {
      whole.set(part, at);
      at += part.length;
    }
    return { bytes: whole };
  }

  async function unpackText(packed, limit) {
    const bytes = fromBase64Url(packed);
    if (!bytes) return { error: 'not base64url text' };
    const inflated = await inflate(bytes, limit);
    if (inflated.error) return inflated;
    try {
      return { text: new TextDecoder('utf-8', { fatal: true }).decode(inflated.bytes) };
    } catch (error) {
      return { error: 'not UTF-8 text' };
    }
  }

  // The files after &files= ({name: text}), or why they cannot be brought.
  async function files(packed) {
    const refused = (why) => ({ error: `The keys in the address are not typed: the files after &files= ${why}.` });
    const unpacked = await unpackText(packed, longestLink);
    if (unpacked.error) return refused('are ' + unpacked.error);
    let brought;
    try {
      brought = JSON.parse(unpacked.text);
    } catch (error) {
      return refused('are not JSON');
    }
    if (!brought || typeof brought !== 'object' || Array.isArray(brought)) {
      return refused('are not a list of named files');
    }
    for (const [name, text] of Object.entries(brought)) {
      if (typeof text !== 'string') return refused(`hold ${JSON.stringify(name)}, which is not text`);
      if (new TextEncoder().encode(text).length > longestFile) {
        return refused(`hold ${JSON.stringify(name)}, longer than the ${kib(longestFile)} a file may be`);
      }
    }
    return { files: brought };
  }

  // Every name the link brings, held to the program's rule (`problemOf(name)`,
  // the module's) before any is stored: the line naming each refused, or ''.
  function names(brought, problemOf) {
    const refused = Object.keys(brought).map((name) => [name, problemOf(name)]).filter(([, problem]) => problem);
    if (!refused.length) return '';
    return 'The keys in the address are not typed: the link brings files it may not: '
      + refused.map(([name, problem]) => `${JSON.stringify(name)}: ${problem}`).join('; ') + '.';
  }

  // A lesson after #lesson-text=: its text, or why it cannot be read.
  async function lesson(packed) {
    const unpacked = await unpackText(packed, longestLink);
    return unpacked.error ? { error: `The lesson in the address is not opened: its text after #lesson-text= is ${unpacked.error}.` } : unpacked;
  }

  return { files, names, lesson, longestFile, longestLink };
})();
