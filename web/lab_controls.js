'use strict';
// The lab's controls beside the screen. Each builds one lab command and hands it
// to the module, which runs it as the window's LAB> line does (keys and files,
// worked out from the program's state); the command language, the names and the
// examples are the module's (rules.lab), none of them kept here.

const wavedemoLab = (() => {
  const $ = (id) => document.getElementById(id);
  let run = () => {};
  let done = () => {};
  let rules = null;
  let clearPad = () => {};

  function option(select, value, label) {
    const o = document.createElement('option');
    o.value = value;
    o.textContent = label;
    select.appendChild(o);
  }

  // The module's names and examples, each time a demonstration starts.
  function offer(labRules) {
    rules = labRules;
    for (const side of ['decomposition', 'reconstruction']) {
      const menu = $('lab-wavelet-' + side);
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
    $('lab-length').max = rules.samples;
    // A canvas is cleared whenever its size is set.
    $('lab-pad').width = rules.samples;
    clearPad();
  }

  // One command, then the keys go back to the screen.
  function issue(command) {
    run(command);
    done();
  }

  function threshold() {
    const value = $('lab-universal').checked ? 'universal' : $('lab-value').value.trim();
    const finest = $('lab-finest').value;
    issue(`threshold ${$('lab-mode').value} ${value}` + (finest !== '0' ? ` finest ${finest}` : ''));
  }

  function signal() {
    const formula = $('lab-formula').value.trim();
    const length = $('lab-length').value.trim();
    issue(`signal ${formula}` + (length && length !== String(rules.samples) ? ` ${length}` : ''));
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
      issue('samples ' + values.map((v) => String(Math.round(v * 10000) / 10000)).join(','));
    });
    paint();
  }

  function setUp(hooks) {
    run = hooks.run;
    done = hooks.done;
    for (const side of ['decomposition', 'reconstruction']) {
      $('lab-wavelet-' + side).addEventListener('change', (event) => {
        if (event.target.value) issue(`wavelet ${event.target.value} ${side}`);
        event.target.value = '';
      });
    }
    $('lab-threshold').addEventListener('click', threshold);
    $('lab-universal').addEventListener('change', () => { $('lab-value').disabled = $('lab-universal').checked; });
    $('lab-signal').addEventListener('click', signal);
    $('lab-formula').addEventListener('keydown', (event) => {
      if (event.key === 'Enter') signal();
    });
    $('lab-scale').addEventListener('change', () => issue(`scale ${$('lab-scale').value}`));
    setUpPad();
  }

  return { setUp, offer };
})();
