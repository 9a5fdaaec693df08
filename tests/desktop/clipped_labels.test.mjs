// No text the program writes is cut off: every place, banner, menu and dialog reached from the
// main window, in Russian and English, at the default window size and at the smallest one. A text
// is cut when it runs past the box of an ancestor that hides its overflow (a button too narrow for
// its label); an ellipsis is the intended cut of user texts (titles, names), but never of a button's
// or a menu's own label.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { App } from './lib/app.mjs';
import { ENTER, newNote, waitForText, xdotool } from './lib/editor.mjs';
import { afterRender, waitUntil } from './lib/wait.mjs';

// Runs in the page: answers each visible element whose own text is cut, with what cuts it.
const SCAN = String.raw`
const found = [];
const shown = (el) => {
  const r = el.getBoundingClientRect();
  if (r.width < 2 || r.height < 2 || r.bottom <= 0 || r.right <= 0 || r.top >= innerHeight || r.left >= innerWidth) return false;
  const s = getComputedStyle(el);
  return s.visibility === 'visible' && s.display !== 'none' && +s.opacity > 0;
};
const CONTROL = 'button, [role=button], [role=menuitem], [role=tab], [role=radio], [role=option], a, label, .mantine-SegmentedControl-label';
const name = (el) => {
  const parts = [];
  for (let node = el; node && node !== document.body && parts.length < 4; node = node.parentElement) {
    const attrs = [...node.attributes].filter((a) => a.name.startsWith('data-') || a.name === 'role').map((a) => '[' + a.name + (a.value ? '=' + a.value : '') + ']').join('');
    const cls = typeof node.className === 'string' && node.className ? '.' + node.className.trim().split(/\s+/).slice(0, 2).join('.') : '';
    parts.unshift(node.tagName.toLowerCase() + cls + attrs);
  }
  return parts.join(' > ');
};
for (const el of document.body.querySelectorAll('*')) {
  if (['SCRIPT', 'STYLE', 'INPUT', 'TEXTAREA', 'svg'].includes(el.tagName)) continue;
  if (el.closest('.cm-editor, [aria-hidden=true], .kelpa-ms')) continue;
  const texts = [...el.childNodes].filter((n) => n.nodeType === 3 && n.textContent.trim() !== '');
  if (texts.length === 0 || !shown(el)) continue;
  const range = document.createRange();
  range.setStartBefore(texts[0]);
  range.setEndAfter(texts[texts.length - 1]);
  const text = range.getBoundingClientRect();
  // The first ancestor (or the element) that hides what runs past its box, and that the text runs past.
  let ellipsis = false;
  for (let node = el; node && node !== document.documentElement; node = node.parentElement) {
    const s = getComputedStyle(node);
    if (s.textOverflow === 'ellipsis') ellipsis = true;
    if (s.overflowX === 'visible' || s.overflowX === 'auto' || s.overflowX === 'scroll') continue;
    const box = node.getBoundingClientRect();
    const left = box.left + node.clientLeft;
    const right = left + node.clientWidth;
    const past = Math.max(left - text.left, text.right - right);
    if (past <= 1 && node.scrollWidth <= node.clientWidth + 1) continue;
    if (past <= 1) continue;
    const control = el.closest(CONTROL) !== null;
    if (!ellipsis || control)
      found.push({ text: el.textContent.trim().slice(0, 60), element: name(el), cutBy: node === el ? 'itself' : name(node), textWidth: Math.round(text.width), room: Math.round(right - Math.max(left, text.left)) });
    break;
  }
}
return found;`;

const SIZES = [
  ['default', [1100, 720]],
  ['narrow', [480, 600]],
];

async function setSize(app, [width, height]) {
  const { id } = app.xWindow('Kelpa');
  xdotool('windowsize', id, width, height);
  await app.session.waitFor('return innerWidth === arguments[0] && innerHeight === arguments[1]', { args: [width, height] });
}

// Clicks, from the page, the first element matching `css` (present even where the layout keeps it
// out of view: the floating sidebar of a narrow window).
async function press(app, css, what = css) {
  await waitUntil(() => app.session.execute(`const el = document.querySelector(arguments[0]); if (!el) return false; el.click(); return true;`, css), what);
}

async function contextMenuOn(app, title) {
  await app.session.waitFor("return [...document.querySelectorAll('[data-note-card], [data-note-row]')].some((e) => e.textContent.includes(arguments[0]))", { args: [title] });
  await app.session.execute(
    `const el = [...document.querySelectorAll('[data-note-card], [data-note-row]')].find((e) => e.textContent.includes(arguments[0]));
     const r = el.getBoundingClientRect();
     el.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: r.left + 20, clientY: r.top + 20, button: 2 }));`,
    title,
  );
  await app.session.waitFor("return document.querySelector('[data-row-menu-item]') !== null");
}

async function escape(app, gone) {
  await app.session.execute("(document.activeElement ?? document.body).dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))");
  await app.session.waitFor(`return document.querySelector(arguments[0]) === null`, { args: [gone] });
}

async function place(app, key) {
  await press(app, `[data-nav-item=${key}]`);
  await app.session.waitFor(`return document.querySelector('[data-nav-item=${key}]')?.getAttribute('aria-current') === 'page'`);
}

async function subPage(app, open, ready) {
  await press(app, open);
  await app.session.waitFor(`return document.querySelector(arguments[0]) !== null`, { args: [ready] });
}

test('no button, menu or label text is cut, in either language, at the default size or narrow', async () => {
  const app = await App.start({});
  const failures = [];
  let where = '';
  // A cut text that stays on screen from one scene to the next is named once, in the first.
  const named = new Set();
  const scan = async (scene) => {
    await afterRender(app);
    for (const cut of await app.session.execute(SCAN)) {
      const key = `${where} ${cut.text} ${cut.element}`;
      if (named.has(key)) continue;
      named.add(key);
      failures.push(`${where}, ${scene}: "${cut.text}" (${cut.textWidth} px in ${cut.room}) ${cut.element}; cut by ${cut.cutBy}`);
    }
  };
  try {
    await app.waitForBoot();
    await newNote(app, `Alpha${ENTER}the first note`);
    await waitForText(app, 'Alpha\nthe first note', 'the first note');
    await newNote(app, `Beta${ENTER}the second note`);
    await waitForText(app, 'Beta\nthe second note', 'the second note');
    await newNote(app, `Gamma${ENTER}going to the trash`);
    await waitForText(app, 'Gamma\ngoing to the trash', 'the third note');
    await contextMenuOn(app, 'Gamma');
    await press(app, '[data-row-menu-item=delete]');
    await press(app, '[data-testid=confirm-delete]');
    await app.session.waitFor("return ![...document.querySelectorAll('[data-note-card], [data-note-row]')].some((e) => e.textContent.includes('Gamma'))");

    for (const language of ['ru', 'en']) {
      await app.session.execute('localStorage.setItem("kelpa:language", arguments[0])', language);
      await app.session.navigate('kelpa://localhost/index.html');
      await app.waitForBoot();
      for (const [size, rect] of SIZES) {
        where = `${language}, ${size}`;
        console.log(`# ${where}`);
        await setSize(app, rect);
        await place(app, 'notes');
        await app.session.waitFor("return [...document.querySelectorAll('[data-note-card], [data-note-row]')].length >= 2");
        await scan('notes place');

        await contextMenuOn(app, 'Alpha');
        await scan('note menu');
        await press(app, '[data-row-menu-item=delete]');
        await app.session.waitFor("return document.querySelector('[data-testid=confirm-delete]') !== null");
        await scan('delete confirmation');
        await escape(app, '[data-testid=confirm-delete]');

        await app.session.execute(
          `for (const el of [...document.querySelectorAll('[data-note-card], [data-note-row]')].slice(0, 2))
             el.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, ctrlKey: true }));`,
        );
        await app.session.waitFor("return document.querySelector('[data-selection-count]')?.textContent === '2'");
        await scan('bulk bar');
        await escape(app, '[data-selection-count]');

        await press(app, '[data-testid=filter-panel-toggle]');
        await app.session.waitFor("return document.querySelector('[data-testid=filter-panel]') !== null");
        await scan('filter panel');
        await press(app, '[data-testid=filter-panel-toggle]');

        // A note in its panel, with the panel's menu open.
        await app.session.execute("[...document.querySelectorAll('[data-note-card], [data-note-row]')].find((e) => e.textContent.includes('Alpha')).click()");
        await app.session.waitFor("return [...document.querySelectorAll('.panelCell[data-panel-visible] .cm-line')].some((l) => l.textContent === 'Alpha')");
        await scan('note panel');
        await press(app, '.panelCell[data-panel-visible] [data-testid=panel-overflow]');
        await app.session.waitFor("return document.querySelector('[role=menu]') !== null");
        await scan('note panel menu');
        await escape(app, '[role=menu]');

        await place(app, 'opened');
        await scan('open place');

        await place(app, 'trash');
        await app.session.waitFor("return [...document.querySelectorAll('[data-note-card], [data-note-row]')].some((e) => e.textContent.includes('Gamma'))");
        await scan('trash');
        await app.session.execute("[...document.querySelectorAll('[data-note-card], [data-note-row]')].find((e) => e.textContent.includes('Gamma')).click()");
        await app.session.waitFor("return document.querySelector('.panelCell[data-panel-visible] [data-panel-state-banner]') !== null");
        await scan('trashed note with its banner');
        await press(app, '[data-place-action=empty-trash]');
        await app.session.waitFor("return document.querySelector('[data-pending-confirm]') !== null");
        await scan('empty-trash confirmation');
        await escape(app, '[data-pending-confirm]');

        await place(app, 'tasks');
        await scan('tasks page');
        await place(app, 'drawings');
        await scan('drawings place');

        for (const section of ['filters', 'tags', 'colors']) {
          await place(app, 'notes');
          await subPage(app, `[data-sidebar-section=${section}] [data-section-all]`, '[data-testid=sidebar-back]');
          await scan(`${section} page`);
          await press(app, '[data-testid=sidebar-back]');
        }
        await subPage(app, '.sidebarProfile', '[data-testid=profile-page]');
        await scan('profile');
        await subPage(app, '[data-testid=profile-open-settings]', '.settingsPage:not([data-testid=profile-page])');
        await scan('settings');
        await press(app, '[data-testid=sidebar-back]');
      }
    }
    assert.deepEqual(failures, [], `cut texts:\n${failures.join('\n')}`);
  } finally {
    await app.stop();
    app.cleanup();
  }
});
