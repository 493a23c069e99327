// The program's speaker as a square tone through Web Audio. Browsers allow sound
// only after a gesture; a refusal leaves the page silent.
'use strict';

const pageAudio = (() => {
  let audio = null, refused = false, lingerMs = 0;
  const started = [];  // every tone's frequency, for the tests

  function start(rules) {
    lingerMs = rules.audioLingerMs;
    if (audio || refused) return;
    try {
      const AudioContext = window.AudioContext || window.webkitAudioContext;
      const ctx = new AudioContext();
      const gain = ctx.createGain();
      gain.gain.value = 0.08;
      gain.connect(ctx.destination);
      audio = { ctx, gain, oscillator: null, linger: 0 };
      suspendLater();
    } catch (error) {
      refused = true;
    }
  }

  // A running audio context keeps the browser's audio thread busy even in
  // silence: between tones it is suspended a while after the last, as the window
  // gives back its sound device.
  function suspendLater() {
    clearTimeout(audio.linger);
    audio.linger = setTimeout(() => {
      if (audio && !audio.oscillator) audio.ctx.suspend().catch(() => {});
    }, lingerMs);
  }

  function off() {
    if (!audio || !audio.oscillator) return;
    audio.oscillator.stop();
    audio.oscillator.disconnect();
    audio.oscillator = null;
    suspendLater();
  }

  function on(hz) {
    off();
    if (!audio) return;
    clearTimeout(audio.linger);
    audio.ctx.resume().catch(() => {});
    const oscillator = audio.ctx.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    oscillator.connect(audio.gain);
    oscillator.start();
    audio.oscillator = oscillator;
    started.push(hz);
  }

  return { start, on, off, started };
})();
