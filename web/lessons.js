// The page's lessons: the Lessons list beside the screen, the step's text with
// Back, Next and "step k of n", lessons named in the address (#lesson=NAME for a
// shipped one, #lesson=PATH for a lesson file on this site, either with &step=K),
// and a lesson file opened from the disk. The module reads the lesson and types
// its steps; this side fetches it and shows what it says.
'use strict';

const wavedemoLessons = (() => {
  const $ = (id) => document.getElementById(id);
  let hooks = null;  // the page's: open(lesson), unopened(why), press(keyName)
  let keys = { back: '', next: '' };

  // A name of the Lessons list, or a path of this site that ends in .lesson.
  function addressOf(named) {
    if (/^[a-z0-9-]+$/i.test(named)) return 'lessons/' + named + '.lesson';
    const address = new URL(named, location.href);
    return address.origin === location.origin ? address.href : null;
  }

  // `steps`: how many of its steps to type first.
  async function open(named, steps = 1) {
    $('lesson-error').hidden = true;
    const address = addressOf(named);
    let text = null;
    try {
      const answer = address && await fetch(address, { cache: 'no-cache' });
      if (answer && answer.ok) text = await answer.text();
    } catch (error) { /* said below */ }
    if (text === null) {
      error(`The lesson ${named} cannot be read from this site.`);
      hooks.unopened($('lesson-error').textContent);
      return;
    }
    hooks.open({ name: named, text, steps });
  }

  // The Lessons list, once: the site names its lessons, and the module reads
  // each one's title (`titleOf(text)`) as it reads the lesson.
  let listed = false;
  async function list(titleOf) {
    if (listed) return;
    listed = true;
    const shown = $('lessons');
    let lessons = [];
    try {
      const answer = await fetch('lessons/index.json');
      if (answer.ok) lessons = await answer.json();
    } catch (error) { /* no list: the site has no lessons */ }
    const texts = await Promise.all(lessons.map(async (lesson) => {
      try {
        const answer = await fetch(addressOf(lesson.name));
        return answer.ok ? await answer.text() : '';
      } catch (error) {
        return '';
      }
    }));
    lessons.forEach((lesson, k) => {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = titleOf(texts[k]) || lesson.name;
      button.dataset.lesson = lesson.name;
      button.addEventListener('click', () => {
        history.replaceState(null, '', location.search + '#lesson=' + lesson.name);
        open(lesson.name);
      });
      item.appendChild(button);
      shown.appendChild(item);
    });
  }

  // What the module says of the step now shown.
  function showStep(step) {
    keys = { back: step.backKey, next: step.nextKey };
    $('lesson').hidden = false;
    $('lesson-title').textContent = step.lesson;
    $('lesson-count').textContent = `Step ${step.step} of ${step.count}`;
    $('lesson-step-title').textContent = step.title;
    const text = $('lesson-text');
    text.replaceChildren(...step.text.split('\n').map((paragraph) => {
      const p = document.createElement('p');
      p.textContent = paragraph;
      return p;
    }));
    $('lesson-back').disabled = step.step <= 1;
    $('lesson-next').disabled = step.step >= step.count;
    $('lesson-back').title = keys.back;
    $('lesson-next').title = keys.next;
  }

  // An exercise's goal, said again only when it changes, so that a screen
  // reader announces it once as it is met or lost.
  function showGoal(goal) {
    $('lesson-goal').hidden = !goal.goal;
    const said = goal.goal ? `${goal.met ? 'Goal met' : 'Goal'}: ${goal.goal}` : '';
    if ($('lesson-goal-state').textContent !== said) $('lesson-goal-state').textContent = said;
    $('lesson-goal').classList.toggle('met', goal.met);
    $('lesson-hint').hidden = !goal.goal || !goal.hint;
    $('lesson-hint-text').textContent = goal.hint;
  }

  function error(text) {
    $('lesson-error').textContent = text;
    $('lesson-error').hidden = false;
  }

  // A lesson file with an error: where, and nothing of it runs.
  function fileError(line, column, message) {
    $('lesson').hidden = true;
    error(line > 0 ? `The lesson is not started: line ${line}, column ${column}: ${message}`
      : `The lesson is not started: ${message}`);
  }

  function close() {
    $('lesson').hidden = true;
  }

  function setUp(pageHooks) {
    hooks = pageHooks;
    $('lesson-back').addEventListener('click', () => hooks.press(keys.back));
    $('lesson-next').addEventListener('click', () => hooks.press(keys.next));
    $('open-lesson').addEventListener('change', openFromDisk);
  }

  // A lesson file of the user's, which the module reads as it reads any; it is
  // on no site, so Copy link carries its text.
  async function openFromDisk() {
    const chosen = $('open-lesson').files[0];
    if (!chosen) return;
    const text = await chosen.text();
    $('open-lesson').value = '';
    $('lesson-error').hidden = true;
    history.replaceState(null, '', location.pathname + location.search);
    hooks.open({ name: chosen.name, text, steps: 1, carried: true });
  }

  return { setUp, list, open, showStep, showGoal, fileError, close };
})();
