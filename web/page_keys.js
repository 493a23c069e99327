// The keyboard and the on-page keys. Keys go to the program while the screen
// (or nothing in particular) has the focus, each into the module as it arrives;
// a control in use keeps its own keys. Shift+Tab leaves the screen for the
// controls (Tab is a key of the program) and Esc there comes back.
'use strict';

const pageKeys = (() => {
  const $ = (id) => document.getElementById(id);
  // Set by attach: the running program (null when none), the frame's rules,
  // and the page's own steps.
  let program = () => null, rules = () => null, focusScreen = () => {}, fit = () => {};

  function screenHasFocus() {
    const active = document.activeElement;
    return !active || active === $('screen') || active === document.body || active === document.documentElement;
  }

  const leavesScreen = (event) => event.key === 'Tab' && event.shiftKey && !event.ctrlKey && !event.altKey;

  // In the type field Esc is the program's.
  function backToScreen(event) {
    if (event.key !== 'Escape' || !$('side').contains(document.activeElement) || $('screen').hidden) return false;
    event.preventDefault();
    focusScreen();
    return true;
  }

  function onKeyDown(event) {
    if (backToScreen(event)) return;
    const running = program();
    if (!running || !running.ready || !screenHasFocus() || event.metaKey || event.isComposing) return;
    if (leavesScreen(event)) {
      event.preventDefault();
      const controls = $('side').querySelectorAll('select, button, input');
      const first = [...controls].find((control) => control.offsetParent !== null && !control.disabled);
      if (first) first.focus();
      return;
    }
    pageAudio.start(rules());
    if (running.keyDown(event)) event.preventDefault();
  }

  function pressNamed(name) {
    const running = program();
    if (!running || !running.ready) return;
    pageAudio.start(rules());
    running.pressNamed(name);
  }

  // The frame's key for one of its commands, pressed by a button.
  function pressFrameKey(command) {
    const key = rules() && rules().frameKeys.find((k) => k.command === command);
    if (key) pressNamed(key.key);
  }

  // The on-page keys the frame lists, once; a button takes no focus, so the
  // screen keeps it.
  function offerKeys() {
    const row = $('touch-keys');
    if (row.querySelector('button')) return;
    for (const name of rules().pageKeys) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = name;
      button.dataset.key = name;
      button.addEventListener('mousedown', (event) => event.preventDefault());
      button.addEventListener('click', () => pressNamed(name));
      row.insertBefore(button, $('type-field'));
    }
  }

  // Values and file names typed on a touch keyboard arrive as keys.
  function setUpTypeField() {
    const field = $('type-field');
    const hand = () => {
      for (const ch of field.value) pressNamed(ch);
      field.value = '';
    };
    field.addEventListener('input', (event) => { if (!event.isComposing) hand(); });
    field.addEventListener('compositionend', hand);
    // The keys a text field would keep go to the program as the module names
    // them; Backspace edits the field while it holds something.
    field.addEventListener('keydown', (event) => {
      const ends = event.key === 'Enter' || event.key === 'Escape';
      if ((!ends && event.key !== 'Backspace') || event.isComposing || (!ends && field.value)) return;
      const running = program();
      if (!running || !running.ready) return;
      event.preventDefault();
      pageAudio.start(rules());
      running.keyDown(event);
      if (ends) focusScreen();
    });
    const showTouch = () => { $('touch').hidden = false; fit(); };
    if (navigator.maxTouchPoints > 0 || window.matchMedia('(any-pointer: coarse)').matches) showTouch();
    window.addEventListener('touchstart', showTouch, { once: true, passive: true });
  }

  function attach(page) {
    ({ program, rules, focusScreen, fit } = page);
    setUpTypeField();
    document.addEventListener('keydown', onKeyDown);
  }

  return { attach, offerKeys, pressNamed, pressFrameKey };
})();
