// The page's address: the keys a link types (#keys=), the link that types the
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

  // The page's address with this adapter and these keys.
  function link(adapter, typed) {
    const address = new URL(location.href);
    address.search = '?adapter=' + adapter;
    address.hash = 'keys=' + encodeURIComponent(typed);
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

  return { keys, link, lessonLink, fromDisk, fromDiskLine };
})();
