// The formatting bar over a selection in the engine users run, at the window's default size with
// one note open (its panel narrower than the bar) and at the smallest window, in both languages:
// every button shows whole inside the window, none behind a scrollbar.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { App } from './lib/app.mjs';
import { ENTER, newNote, waitForText, xdotool } from './lib/editor.mjs';
import { afterRender } from './lib/wait.mjs';

const SIZES = [
  ['default', null],
  ['narrow', [480, 600]],
];

// What the bar shows: its own overflow, and each button (or menu button) not wholly inside the
// window or outside the bar's box.
const BAR_STATE = `
  const bar = document.querySelector('.editorFormattingBar');
  if (!bar || getComputedStyle(bar).visibility !== 'visible') return null;
  const box = bar.getBoundingClientRect();
  const cut = [...bar.querySelectorAll('[data-format-command]')].flatMap((button) => {
    const r = button.getBoundingClientRect();
    const inside = r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight
      && r.left >= box.left && r.right <= box.right + 0.5 && r.top >= box.top && r.bottom <= box.bottom + 0.5;
    return inside ? [] : [button.getAttribute('data-format-command') + ' ' + [r.left, r.right, r.top, r.bottom].map(Math.round)];
  });
  return {
    buttons: bar.querySelectorAll('[data-format-command]').length,
    scrolls: bar.scrollWidth > bar.clientWidth || bar.scrollHeight > bar.clientHeight,
    left: Math.round(box.left), right: Math.round(box.right), window: innerWidth,
    cut,
  };`;

async function setSize(app, size) {
  if (size === null) return;
  const { id } = app.xWindow('Kelpa');
  xdotool('windowsize', id, size[0], size[1]);
  await app.session.waitFor('return innerWidth === arguments[0] && innerHeight === arguments[1]', { args: size });
}

test('the formatting bar shows every button inside the window, at the default size and narrow, in both languages', async () => {
  const app = await App.start({});
  try {
    await app.waitForBoot();
    const failures = [];
    for (const language of ['ru', 'en']) {
      await app.session.execute('localStorage.setItem("kelpa:language", arguments[0])', language);
      await app.session.navigate('kelpa://localhost/index.html');
      await app.waitForBoot();
      const { width, height } = app.xWindow('Kelpa');
      assert.deepEqual([width, height], [1100, 720], 'the default window');
      await newNote(app, `Bar ${language}${ENTER}select these words here`);
      await waitForText(app, `Bar ${language}\nselect these words here`, 'the note');
      for (const [name, size] of SIZES) {
        await setSize(app, size);
        await app.session.waitFor("return !!document.querySelector('.panelCell[data-panel-visible] .cm-line')");
        console.log(`# ${language}, ${name}`);
        // A real double click on the first word of the body, near the panel's left edge.
        const point = await app.session.execute(`
          const line = [...document.querySelectorAll('.panelCell[data-panel-visible] .cm-line')].find((l) => l.textContent.startsWith('select'));
          const range = document.createRange();
          range.setStart(line.firstChild ?? line, 0);
          range.setEnd(line.firstChild ?? line, 3);
          const r = range.getBoundingClientRect();
          return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };`);
        const { id } = app.xWindow('Kelpa');
        xdotool('mousemove', '--window', id, point.x, point.y, 'click', '--repeat', 2, '--delay', 80, 1);
        const state = await app.session.waitFor(`const s = (() => { ${BAR_STATE} })(); return s && s.buttons > 0 ? s : null;`);
        await afterRender(app);
        const settled = await app.session.execute(BAR_STATE);
        const where = `${language}, ${name} (${settled?.window ?? state.window} px)`;
        if (settled === null) failures.push(`${where}: the bar closed`);
        else {
          if (settled.scrolls) failures.push(`${where}: the bar scrolls (${JSON.stringify(settled)})`);
          for (const cut of settled.cut) failures.push(`${where}: ${cut} not wholly shown (bar ${settled.left}..${settled.right})`);
        }
        // Escape closes the bar.
        await app.session.execute("document.querySelector('.panelCell[data-panel-visible] .cm-content').dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))");
        await app.session.waitFor("return document.querySelector('.editorFormattingBar') === null");
      }
      await setSize(app, [1100, 720]);
    }
    assert.deepEqual(failures, []);
  } finally {
    await app.stop();
    app.cleanup();
  }
});
