'use strict';
// The lab's controls beside the screen. Each asks the module for the lab command
// its fields make and hands it back to run, as the window's LAB> line does (keys
// and files, worked out from the program's state); the command language, the
// names, the examples and what the controls show at the start are the module's
// (rules.lab and its labCommand calls), none of them kept here.

const wavedemoLab = (() => {
  const $ = (id) => document.getElementById(id);
  let run = () => {};
  let done = () => {};
  let commands = () => null;
  let rules = null;
  let clearPad = () => {};

  function option(select, value, label) {
    const o = document.createElement('option');
    o.value = value;
    o.textContent = label;
    select.appendChild(o);
  }

  // A menu of the named wavelets for one side, which sets that side.
  function addWaveletMenu(side) {
    const label = document.createElement('label');
    label.className = 'small';
    const menu = document.createElement('select');
    menu.id = 'lab-wavelet-' + side.word;
    menu.addEventListener('change', () => {
      const name = menu.value;
      if (name) issue((c) => c.wavelet(name, side.word));
      menu.value = '';
    });
    label.append(side.label + ' ', menu);
    $('lab-wavelets').appendChild(label);
  }

  // The module's names, examples and starting values, each time a demonstration
  // starts; what the user chose before stays.
  function offer(labRules) {
    const first = rules === null;
    rules = labRules;
    if (first) for (const side of rules.sides) addWaveletMenu(side);
    for (const side of rules.sides) {
      const menu = $('lab-wavelet-' + side.word);
      menu.textContent = '';
      option(menu, '', 'choose...');
      for (const name of rules.wavelets) option(menu, name, name);
    }
    const finest = $('lab-finest');
    finest.textContent = '';
    option(finest, '0', 'all levels');
    for (let k = 1; k <= rules.levels; k += 1) option(finest, String(k), `finest ${k}`);
    const examples = $('lab-examples');
    examples.textContent = '';
    for (const e of rules.examples) option(examples, e, e);
    if (first) {
      for (const [id, choices] of [['lab-mode', rules.modes], ['lab-scale', rules.scales]]) {
        for (const c of choices) option($(id), c.word, c.label);
      }
      $('lab-value').value = rules.value;
      $('lab-universal').checked = rules.universal;
      $('lab-value').disabled = rules.universal;
      $('lab-formula').value = rules.formula;
      $('lab-length').value = String(rules.length);
      $('lab-drawn-file').textContent = rules.drawnFile;
    }
    // A canvas is cleared whenever its size is set.
    $('lab-pad').width = rules.samples;
    clearPad();
  }

  // The command the module makes of a control's fields, then the keys go back
  // to the screen.
  // A field the module refuses says why in its own message (`said`), and
  // nothing runs.
  function issue(make, said = null) {
    const made = commands();
    const command = made ? make(made) : null;
    if (said) $(said).textContent = command && command.startsWith('!') ? command.slice(1) : '';
    if (command && !command.startsWith('!')) run(command);
    done();
  }

  function threshold() {
    issue((c) => c.threshold($('lab-mode').value, $('lab-value').value.trim(), $('lab-universal').checked,
      Number($('lab-finest').value)));
  }

  function signal() {
    issue((c) => c.signal($('lab-formula').value.trim(), $('lab-length').value.trim()), 'lab-length-message');
  }

  // The drawing pad: a strip of one column a sample; dragging sets the columns
  // it passes, joined by straight lines, and letting go reads the drawn columns,
  // from the leftmost to the rightmost, as a signal: the top is 1, the bottom -1.
  function setUpPad() {
    const pad = $('lab-pad');
    const ctx = pad.getContext('2d');
    let drawn = new Map();
    let last = null;
    const at = (event) => {
      const box = pad.getBoundingClientRect();
      const column = Math.round((event.clientX - box.left) / box.width * (pad.width - 1));
      const value = 1 - 2 * (event.clientY - box.top) / box.height;
      return { column: Math.max(0, Math.min(pad.width - 1, column)), value: Math.max(-1, Math.min(1, value)) };
    };
    const paint = () => {
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, pad.width, pad.height);
      ctx.fillStyle = '#fff';
      ctx.fillRect(0, pad.height / 2, pad.width, 1);
      for (const [column, value] of drawn) {
        const y = Math.round((1 - value) / 2 * (pad.height - 1));
        ctx.fillRect(column, Math.min(y, pad.height / 2), 1, Math.abs(y - pad.height / 2) + 1);
      }
    };
    const mark = (point) => {
      if (last && last.column !== point.column) {
        const step = point.column > last.column ? 1 : -1;
        for (let c = last.column + step; c !== point.column; c += step) {
          const share = (c - last.column) / (point.column - last.column);
          drawn.set(c, last.value + share * (point.value - last.value));
        }
      }
      drawn.set(point.column, point.value);
      last = point;
      paint();
    };
    clearPad = () => {
      drawn = new Map();
      last = null;
      paint();
    };
    pad.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      pad.setPointerCapture(event.pointerId);
      drawn = new Map();
      last = null;
      mark(at(event));
    });
    pad.addEventListener('pointermove', (event) => { if (last) mark(at(event)); });
    pad.addEventListener('pointerup', () => {
      if (!last) return;
      last = null;
      const columns = [...drawn.keys()].sort((a, b) => a - b);
      const values = [];
      for (let c = columns[0]; c <= columns[columns.length - 1]; c += 1) values.push(drawn.get(c));
      // Four decimals are as fine as a drag across the strip can tell.
      issue((c) => c.samples(values.map((v) => Math.round(v * 10000) / 10000)));
    });
    paint();
  }

  function setUp(hooks) {
    ({ run, done, commands } = hooks);
    $('lab-threshold').addEventListener('click', threshold);
    $('lab-universal').addEventListener('change', () => { $('lab-value').disabled = $('lab-universal').checked; });
    $('lab-signal').addEventListener('click', signal);
    $('lab-formula').addEventListener('keydown', (event) => {
      if (event.key === 'Enter') signal();
    });
    $('lab-scale').addEventListener('change', () => issue((c) => c.scale($('lab-scale').value)));
    setUpPad();
  }

  return { setUp, offer };
})();
