// The screen in words beside the canvas, for screen readers (hidden from sight
// until the Screen in words control shows it as a text panel): headings, label
// and value lists and the table as a table, from the module's description; and a
// polite live region that says briefly what changed. The module works the words
// out (frame/screen_words.*); this only builds the page's HTML from them.
'use strict';

const wavedemoScreenWords = (() => {
  const $ = (id) => document.getElementById(id);
  let fetchWords = null;
  let timer = 0;
  let saidTimer = 0;

  function element(tag, text) {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function table(words) {
    const t = element('table');
    const head = element('tr');
    // A column the screen heads with nothing gets a plain cell: an empty header names nothing.
    for (const h of words.headings) {
      const cell = element(h ? 'th' : 'td', h);
      if (h) cell.scope = 'col';
      head.appendChild(cell);
    }
    t.appendChild(element('thead')).appendChild(head);
    const body = t.appendChild(element('tbody'));
    for (const row of words.rows) {
      const tr = body.appendChild(element('tr'));
      for (const cell of row) tr.appendChild(element('td', cell));
    }
    return t;
  }

  function section(words) {
    const s = element('section');
    s.appendChild(element('h3', words.heading));
    let list = null;
    for (const item of words.items) {
      if (item.line !== undefined) {
        list = null;
        s.appendChild(element('p', item.line));
        continue;
      }
      if (!list) list = s.appendChild(element('dl'));
      const pair = list.appendChild(element('div'));
      pair.appendChild(element('dt', item.label));
      pair.appendChild(element('dd', item.value));
    }
    if (words.table.headings.length || words.table.rows.length) s.appendChild(table(words.table));
    return s;
  }

  function say(text) {
    // The same words again (a key refused twice) must be heard again: the region
    // is emptied first and filled on the next turn.
    clearTimeout(saidTimer);
    const region = $('words-said');
    region.textContent = '';
    saidTimer = setTimeout(() => { region.textContent = text; }, 50);
  }

  function render() {
    timer = 0;
    if (!fetchWords) return;
    const words = fetchWords();
    if (!words) return;
    const body = $('words-body');
    body.replaceChildren(...words.sections.map(section));
    if (words.said) say(words.said);
  }

  // The module's screen may read otherwise: its words are fetched at the page's
  // next turn, once for however many commands ran before it.
  function changed(fetch) {
    fetchWords = fetch;
    if (!timer) timer = setTimeout(render, 0);
  }

  function showPanel(shown) {
    $('words').classList.toggle('unseen', !shown);
    $('toggle-words').setAttribute('aria-pressed', String(shown));
  }

  function setUp(done) {
    $('toggle-words').addEventListener('click', () => {
      showPanel($('words').classList.contains('unseen'));
      done();
    });
  }

  return { changed, setUp };
})();
