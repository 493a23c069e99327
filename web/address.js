// The page's address: the keys a link types (#keys=), the lesson it opens
// (#lesson=NAME, with &step=K its first K steps typed), the link that types the
// keys typed so far, and whether the page is served at all.
'use strict';

const wavedemoAddress = (() => {
  // Links of 10^5 keys replay whole experiments; past a million characters (half
  // of what Chromium takes in an address) a link is refused whole.
  const longestScript = 1000000;

  // The hash's keys as a key script, or why they cannot be typed. The escapes
  // are read here rather than by decodeURIComponent, which throws on a broken
  // one without saying where; a link cut inside a character's escapes is a
  // broken escape as well.
  function keys(hash) {
    if (!hash.startsWith('#keys=')) return { script: '', error: '' };
    const encoded = hash.slice(6);
    if (encoded.length > longestScript * 3) return { script: '', error: tooLong() };
    const bytes = [];
    for (let at = 0; at < encoded.length; ++at) {
      const c = encoded.charCodeAt(at);
      if (encoded[at] !== '%') {
        if (c < 0x80) bytes.push(c);
        else bytes.push(...new TextEncoder().encode(encoded[at]));
        continue;
      }
      const hex = encoded.slice(at + 1, at + 3);
      if (!/^[0-9a-fA-F]{2}$/.test(hex)) {
        return { script: '', error: broken(at, "'%' is not followed by two hexadecimal digits") };
      }
      bytes.push(parseInt(hex, 16));
      at += 2;
    }
    let script;
    try {
      script = new TextDecoder('utf-8', { fatal: true }).decode(new Uint8Array(bytes));
    } catch (error) {
      return { script: '', error: broken(encoded.length, 'the escapes end inside a character') };
    }
    if (script.length > longestScript) return { script: '', error: tooLong() };
    return { script, error: '' };
  }

  function broken(at, why) {
    return `The keys in the address are not typed: at character ${at + 1} after #keys=, ${why}.`;
  }

  function tooLong() {
    return `The keys in the address are not typed: they are longer than ${longestScript} characters.`;
  }

  // The hash's lesson and how many of its steps to type (1 unless &step= says),
  // or why it cannot be opened; null when the hash names no lesson. A handout's
  // QR code opens a step this way; beyond the lesson's end the module stops at it.
  function lesson(hash) {
    if (!hash.startsWith('#lesson=')) return null;
    // Only a last &step= is the step's: an '&' before it stays in the name, as before.
    const [, encoded, step] = /^(.*?)(?:&step=([^&]*))?$/s.exec(hash.slice(8));
    let steps = 1;
    if (step !== undefined) {
      if (!/^[0-9]{1,6}$/.test(step) || Number(step) < 1) {
        return { error: 'The lesson in the address is not opened: step= takes a step number from 1.' };
      }
      steps = Number(step);
    }
    try {
      return { name: decodeURIComponent(encoded), steps, error: '' };
    } catch (broken) {
      return { error: 'The lesson in the address is not opened: its name has a broken % escape.' };
    }
  }

  // The page's address with this adapter and these keys.
  function link(adapter, typed) {
    const address = new URL(location.href);
    address.search = '?adapter=' + adapter;
    address.hash = 'keys=' + encodeURIComponent(typed);
    return address.href;
  }

  // The address of a shipped lesson's step: the lesson with its first `step` steps typed.
  function stepLink(adapter, name, step) {
    const address = new URL(location.href);
    address.search = '?adapter=' + adapter;
    address.hash = 'lesson=' + encodeURIComponent(name) + '&step=' + step;
    return address.href;
  }

  // The page's address that carries a lesson's text, packed, after #lesson-text=.
  function lessonLink(packed) {
    const address = new URL(location.href);
    address.hash = 'lesson-text=' + packed;
    return address.href;
  }

  // Opened from the disk, a browser fetches none of the program's parts.
  const fromDisk = () => location.protocol === 'file:';
  const fromDiskLine =
    'This page must be served over http: run bash scripts/web and open the address it prints.';

  return { keys, lesson, link, stepLink, lessonLink, fromDisk, fromDiskLine };
})();
