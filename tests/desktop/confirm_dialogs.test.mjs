// The dialogs of the real program with real keys: a confirmation opens with the focus on Cancel and
// its ring showing, whether a click or a key opened it; Tab goes round every control of the dialog
// in order, each with its ring and a name (the frame's close button and the trash's kind tiles
// included). A dialog's focus trap moves the focus by script, which the engine does not count as
// keyboard focus after a click, so these rings are what the user sees or nothing is.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { App } from './lib/app.mjs';
import { sql } from './lib/sql.mjs';
import { afterRender } from './lib/wait.mjs';

const key = (name) => execFileSync('xdotool', ['key', '--clearmodifiers', name]);

let app;

// The name a control is announced with: its label, the elements it is labelled by, its own text
// (without the parts hidden from assistive technology).
const NAME_OF = `function nameOf(el) {
  const label = el.getAttribute('aria-label');
  if (label && label.trim()) return label.trim();
  const by = el.getAttribute('aria-labelledby');
  if (by) return by.split(/\\s+/).map((id) => document.getElementById(id)?.textContent ?? '').join(' ').trim();
  if (el.labels && el.labels.length > 0) return [...el.labels].map((l) => l.textContent).join(' ').trim();
  const copy = el.cloneNode(true);
  copy.querySelectorAll('[aria-hidden=true]').forEach((n) => n.remove());
  return copy.textContent.replace(/\\s+/g, ' ').trim();
}`;

// The focused control of the open dialog: its name, whether it shows a ring (on itself, or on the
// label of a hidden radio or switch input) and an id that tells two controls apart.
const FOCUSED = `${NAME_OF}
  const el = document.activeElement;
  if (el === null || el.closest('[role=dialog]') === null || el.getAttribute('role') === 'dialog') return null;
  const shown = el.matches('.mantine-SegmentedControl-input, .mantine-Switch-input') ? el.nextElementSibling : el;
  const s = getComputedStyle(shown);
  const ring = s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) >= 1 && !/rgba\\(.*, 0\\)$|transparent/.test(s.outlineColor);
  el.dataset.focusProbe ??= String(Math.random());
  return { name: nameOf(el), ring, probe: el.dataset.focusProbe, cancel: el.hasAttribute('data-confirm-cancel') };`;

// Every control of the open dialog that Tab stops at, with its name (of a radio group, the checked one).
const CONTROLS = `${NAME_OF}
  const dialog = document.querySelector('[role=dialog]');
  return [...dialog.querySelectorAll('button, a[href], input, select, textarea, [tabindex]')]
    .filter((e) => !e.disabled && e.tabIndex >= 0 && e.getClientRects().length > 0 && e.closest('[aria-hidden=true]') === null)
    .filter((e) => e.type !== 'radio' || e.checked || dialog.querySelector('input[type=radio][name="' + CSS.escape(e.name) + '"]:checked') === null)
    .map((e) => nameOf(e));`;

async function focusedControl(what) {
  return app.session.waitFor(`return (() => { ${FOCUSED} })()`, { args: [] }).catch(() => {
    throw new Error(`no focused control in the dialog (${what})`);
  });
}

// Tab from the focused control round the dialog back to it; answers the stops, the first included.
async function tabRound() {
  const stops = [await focusedControl('as it opened')];
  for (let i = 0; i < 40; i += 1) {
    const previous = stops[stops.length - 1].probe;
    key('Tab');
    const next = await app.session.waitFor(
      `const now = (() => { ${FOCUSED} })(); return now !== null && now.probe !== arguments[0] ? now : null;`,
      { args: [previous] },
    );
    if (next.probe === stops[0].probe) return stops;
    stops.push(next);
  }
  throw new Error(`Tab never came back: ${JSON.stringify(stops)}`);
}

async function goTo(place) {
  await app.session.clickOn(`[data-nav-item=${place}]`);
  await app.session.waitFor(`return document.querySelector('[data-nav-item=${place}]')?.getAttribute('aria-current') === 'page'`);
}

async function useLanguage(language) {
  if ((await app.session.execute('return localStorage.getItem("kelpa:language")')) === language) return;
  await app.session.execute('localStorage.setItem("kelpa:language", arguments[0])', language);
  await app.session.navigate('kelpa://localhost/index.html');
  await app.waitForBoot();
}

async function closeDialog() {
  key('Escape');
  await app.session.waitFor("return document.querySelector('[role=dialog]') === null");
}

const emptyTrashButton = '[data-place-action=empty-trash]:not(:disabled)';

// Selects the listed notes: "Select" in the first card's menu, then select all.
async function selectAllNotes() {
  await app.session.waitFor("return document.querySelector('[data-note-card], [data-note-row]') !== null");
  await app.session.execute(
    `const el = document.querySelector('[data-note-card], [data-note-row]');
     const r = el.getBoundingClientRect();
     el.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: r.left + 20, clientY: r.top + 20, button: 2 }));`,
  );
  await app.session.clickOn('[data-row-menu-item=select]');
  await app.session.clickOn('[data-select-all]');
  await app.session.waitFor("return document.querySelector('[data-selection-count]')?.textContent === '2'");
}

// Each dialog: how it opens, and the Tab round it must show from the control it opens on (null: a
// form, whose round is only checked for rings and names).
const DIALOGS = [
  {
    name: '"Empty trash?" opened by a click',
    language: 'ru',
    open: async () => {
      await goTo('trash');
      await app.session.clickOn(emptyTrashButton);
    },
    round: ['Отмена', 'Удалить (4)', 'Закрыть', 'Заметки: 3', 'Рисунки: 1'],
  },
  {
    name: '"Empty trash?" opened from the keyboard',
    language: 'en',
    open: async () => {
      await goTo('trash');
      await app.session.waitFor(`return document.querySelector('${emptyTrashButton}') !== null`);
      await app.session.execute(`document.querySelector('${emptyTrashButton}').focus()`);
      key('Return');
    },
    round: ['Cancel', 'Delete (4)', 'Close', 'Notes: 3', 'Drawings: 1'],
  },
  {
    name: '"Delete 2 notes?", held while it runs',
    language: 'ru',
    open: async () => {
      await goTo('notes');
      await selectAllNotes();
      await app.session.clickOn('[data-bulk-action=delete]');
    },
    round: ['Отмена', 'Удалить', 'Закрыть'],
    after: async () => key('Escape'),
  },
  {
    name: 'the conditions of a saved filter (a form)',
    language: 'en',
    open: async () => {
      await app.session.clickOn('[data-sidebar-section="filters"] [data-section-all]');
      await app.session.clickOn('[data-testid="filters-edit-mode"]');
      await app.session.clickOn('[data-manage-row="Work"] [data-testid="saved-filter-edit-composition"]');
      await app.session.waitFor("return document.querySelector('[data-composition-editor] input') !== null");
      // It opens on its own frame: the first Tab reaches its first control.
      await app.session.waitFor("return document.activeElement?.getAttribute('role') === 'dialog'");
      key('Tab');
    },
    round: null,
  },
];

before(async () => {
  app = await App.start();
  await app.waitForBoot();
  const now = Date.now();
  await sql(
    app,
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5)
     INSERT INTO entities (id, kind, title, body, is_deleted, deleted_at, created_at, updated_at, device_id, local_seq)
     SELECT printf('note-%d', i), 'note', printf('Note %d', i), printf('Note %d\nbody', i), i <= 3, CASE WHEN i <= 3 THEN ? END, ?, ?, 'desktop-test', i FROM n`,
    [now, now, now],
  );
  await sql(
    app,
    'INSERT INTO entities (id, kind, title, d_has_backdrop, d_background, color, d_origin, d_width, d_height, is_deleted, deleted_at, created_at, updated_at, device_id, local_seq) ' +
      "VALUES ('drawing-1', 'drawing', 'Sketch', 0, 'default', 'default', 'blank', 800, 500, 1, ?, ?, ?, 'desktop-test', 6)",
    [now, now, now],
  );
  await sql(
    app,
    "INSERT INTO saved_filters (id, name, query_text, created_at, updated_at, device_id, local_seq) VALUES ('filter-1', 'Work', 'Note', ?, ?, 'desktop-test', 7)",
    [now, now],
  );
});

after(async () => {
  await app?.stop();
  app?.cleanup();
});

for (const dialog of DIALOGS) {
  test(dialog.name, async () => {
    await useLanguage(dialog.language);
    await dialog.open();
    const stops = await tabRound();
    const controls = await app.session.execute(CONTROLS);
    await afterRender(app);
    await closeDialog();
    await dialog.after?.();

    assert.deepEqual(
      controls.filter((name) => name === ''),
      [],
      `every control has a name: ${JSON.stringify(controls)}`,
    );
    assert.deepEqual(
      stops.filter((stop) => !stop.ring).map((stop) => stop.name),
      [],
      'every control shows its ring when the focus is on it',
    );
    assert.deepEqual(stops.map((stop) => stop.name).sort(), [...controls].sort(), 'Tab reaches every control once');
    if (dialog.round !== null) {
      assert.equal(stops[0].cancel, true, `opens on Cancel, not on "${stops[0].name}"`);
      assert.deepEqual(
        stops.map((stop) => stop.name),
        dialog.round,
        'the Tab round from Cancel',
      );
    }
  });
}
