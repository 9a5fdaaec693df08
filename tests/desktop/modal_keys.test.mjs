// An open dialog holds the keyboard, in the real program with real X keys: in every kind of dialog
// (a confirmation, a dialog of the component library, the question before a close over a text the
// disk refused, wide and narrow, from the window and from a panel), in both languages, Shift+Tab
// and Tab go round the dialog's own controls however often they are pressed, a letter typed in it
// changes no note and leaves the focus in it, and Enter or Space on the button the dialog opens on
// answers the dialog (and only it). The question's buttons keep the order keep, copy, lose for the
// keyboard in every layout. KELPA_SHOTS=<folder> keeps the narrow and wide question as looked at.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { App, SCREENSHOT_ENV } from './lib/app.mjs';
import { CONTROL, END, ENTER, RELEASE, newNote, shownText, typeInEditor, waitForText, xdotool } from './lib/editor.mjs';
import { setLook, shoot } from './lib/look.mjs';
import { bodyOf, fillDisk, homeOnSmallDisk, noSmallDisk } from './lib/small_disk.mjs';
import { sql } from './lib/sql.mjs';
import { waitUntil } from './lib/wait.mjs';
import { labels } from './lib/windows.mjs';

const key = (name) => xdotool('key', '--clearmodifiers', name);

// The open dialog (the top one), the controls Tab stops at in it, in order, and which of them has
// the focus (-1: the focus is outside the dialog, described by `focus`).
const DIALOG = `
  const dialog = [...document.querySelectorAll('[role=dialog][aria-modal=true]')].at(-1) ?? null;
  const el = document.activeElement;
  const controls = dialog === null ? [] : [...dialog.querySelectorAll('button, a[href], input, select, textarea, [tabindex]')]
    .filter((e) => !e.disabled && e.tabIndex >= 0 && e.getClientRects().length > 0 && e.closest('[aria-hidden=true]') === null);
  return {
    open: dialog !== null,
    at: controls.indexOf(el),
    names: controls.map((e) => e.getAttribute('aria-label') || e.textContent.trim()),
    layout: dialog?.querySelector('[data-modal-action-row]')?.getAttribute('data-modal-action-row') ?? null,
    focus: el === null ? null : el.outerHTML.slice(0, 120),
  };`;

const dialogState = (app) => app.session.execute(DIALOG);

/** Waits until the focus is on the dialog's control `at`; says where it is otherwise. */
async function focusAt(app, at, what) {
  let last = null;
  await waitUntil(async () => {
    last = await dialogState(app);
    return last.open && last.at === at;
  }, what).catch(() => {
    assert.fail(`${what}: the focus should be on control ${at} of the dialog, it is ${last.open ? '' : '(no dialog open) '}on ${last.focus}`);
  });
}

async function dialogGone(app, what) {
  await waitUntil(async () => !(await dialogState(app)).open, what);
}

/**
 * Presses every key of the table in the dialog `open` shows, twice opened: Shift+Tab and Tab four
 * times each, a letter, then Enter (first time) or Space (second time) on the control it opens on,
 * `first`. The note under it must show `text` throughout; `stillThere` checks, after each answer,
 * that the answer was the dialog's own safe one. Answers the control names in Tab order from `first`.
 */
async function pressTable(app, { open, first, text, stillThere, layout = undefined }) {
  let round = null;
  for (const answerKey of ['Return', 'space']) {
    await open();
    const opened = await waitUntil(async () => {
      const state = await dialogState(app);
      return state.open && state.at >= 0 ? state : null;
    }, 'the dialog with the focus in it');
    assert.equal(opened.names[opened.at], first, 'the control the dialog opens on');
    if (layout !== undefined) assert.equal(opened.layout, layout, 'the layout of its buttons');
    const count = opened.names.length;
    round = [...opened.names.slice(opened.at), ...opened.names.slice(0, opened.at)];
    let at = opened.at;
    for (let i = 1; i <= 4; i += 1) {
      key('shift+Tab');
      at = (at - 1 + count) % count;
      await focusAt(app, at, `Shift+Tab ${i}`);
    }
    for (let i = 1; i <= 4; i += 1) {
      key('Tab');
      at = (at + 1) % count;
      await focusAt(app, at, `Tab ${i}`);
    }
    // A letter: the Tab after it moves the focus only once the letter has been handled.
    key('x');
    key('Tab');
    await focusAt(app, (at + 1) % count, 'Tab after a letter');
    assert.equal(await app.session.execute(shownText), text, 'a letter typed in the dialog changed the note');
    key('shift+Tab');
    await focusAt(app, at, 'Shift+Tab back to where the dialog opened');
    key(answerKey);
    await dialogGone(app, `${answerKey} answering the dialog`);
    assert.equal(await app.session.execute(shownText), text, `${answerKey} changed the note`);
    await stillThere();
  }
  return round;
}

async function contextMenuOn(app, title) {
  await app.session.waitFor(
    "return [...document.querySelectorAll('[data-note-card], [data-note-row]')].some((e) => e.textContent.includes(arguments[0]))",
    { args: [title] },
  );
  await app.session.execute(
    `const el = [...document.querySelectorAll('[data-note-card], [data-note-row]')].find((e) => e.textContent.includes(arguments[0]));
     const r = el.getBoundingClientRect();
     el.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: r.left + 20, clientY: r.top + 20, button: 2 }));`,
    title,
  );
}

const visiblePanelId = "return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel]')?.getAttribute('data-editor-panel') ?? null";

describe('the keys in a confirmation and in a dialog of the component library', () => {
  test('stay in the dialog, in both languages', async () => {
    const app = await App.start();
    try {
      await app.waitForBoot();
      const now = Date.now();
      await sql(
        app,
        "INSERT INTO saved_filters (id, name, query_text, created_at, updated_at, device_id, local_seq) VALUES ('filter-1', 'Work', 'Plan', ?, ?, 'desktop-test', 1)",
        [now, now],
      );
      await newNote(app, `Plan${ENTER}Monday`);
      const text = 'Plan\nMonday';
      await waitForText(app, text, 'the note');
      const id = await app.session.execute(visiblePanelId);
      await waitUntil(async () => (await bodyOf(app, id)) === text, 'the note stored');
      const noteThere = async () => {
        assert.equal(await bodyOf(app, id), text);
        assert.equal(await app.session.execute(visiblePanelId), id);
      };

      const cancels = { ru: 'Отмена', en: 'Cancel' };
      for (const language of ['ru', 'en']) {
        await setLook(app, language, 'light');
        // The caret in the note, as it is while one writes.
        await typeInEditor(app, `${CONTROL}${END}${RELEASE}`);
        // A confirmation: the card menu's Delete.
        await pressTable(app, {
          open: async () => {
            await contextMenuOn(app, 'Plan');
            await app.session.clickOn('[data-row-menu-item=delete]');
          },
          first: cancels[language],
          text,
          stillThere: noteThere,
        });
      }

      // A dialog of the component library: deleting a saved filter.
      await app.session.clickOn('[data-sidebar-section="filters"] [data-section-all]');
      await app.session.clickOn('[data-testid="filters-edit-mode"]');
      for (const language of ['ru', 'en']) {
        await setLook(app, language, 'dark');
        await pressTable(app, {
          open: () => app.session.clickOn('[data-manage-row="Work"] [data-testid="saved-filter-delete"]'),
          first: cancels[language],
          text: await app.session.execute(shownText),
          stillThere: async () => {
            await noteThere();
            await app.session.waitFor('return document.querySelector(\'[data-manage-row="Work"]\') !== null');
          },
        });
      }
    } finally {
      await app.stop();
      app.cleanup();
    }
  });
});

const QUESTION = {
  ru: ['Оставить открытым', 'Скопировать текст', 'Закрыть и потерять текст'],
  en: ['Keep open', 'Copy the text', 'Close and lose the text'],
};

describe('the keys in the question before a close over a text the disk refused', { skip: noSmallDisk() ?? false }, () => {
  test('stay in it, from the window wide and narrow and from a panel, in both languages', async () => {
    const { home, remove } = homeOnSmallDisk();
    const app = await App.start({ home, env: SCREENSHOT_ENV });
    try {
      await app.waitForBoot();
      await newNote(app, `Plan${ENTER}Monday`);
      await waitForText(app, 'Plan\nMonday', 'the note');
      const id = await app.session.execute(visiblePanelId);
      await waitUntil(async () => (await bodyOf(app, id)) === 'Plan\nMonday', 'the first text stored');
      await fillDisk(home);
      await typeInEditor(app, `${CONTROL}${END}${RELEASE}`);
      await typeInEditor(app, ', Tuesday');
      await app.session.waitFor("return document.querySelector('[data-testid=panel-unstored]') !== null");
      const text = 'Plan\nMonday, Tuesday';
      await waitForText(app, text, 'the text not stored');
      const mainX = app.xWindow('Kelpa').id;
      const stillThere = async () => {
        assert.ok((await labels(app)).includes('main'), 'the window stays');
        assert.equal(await app.session.execute(visiblePanelId), id, 'the panel stays');
        assert.equal(await bodyOf(app, id), 'Plan\nMonday');
      };
      const panelClose = `.panelCell[data-panel-visible] [data-editor-panel="${id}"] [data-testid=panel-action-close]`;

      for (const [language, scheme] of [
        ['ru', 'light'],
        ['en', 'dark'],
      ]) {
        await setLook(app, language, scheme);
        for (const [opener, width] of [
          ['window', 1100],
          ['window', 480],
          ['panel', 1100],
        ]) {
          xdotool('windowsize', mainX, width, 720);
          await app.session.waitFor('return Math.abs(window.innerWidth - arguments[0]) < 40', { args: [width] });
          const round = await pressTable(app, {
            open: async () => {
              // The caret in the note, as it is while one writes.
              await typeInEditor(app, `${CONTROL}${END}${RELEASE}`);
              if (opener === 'window') xdotool('windowactivate', '--sync', mainX, 'key', '--clearmodifiers', 'alt+F4');
              else await app.session.clickOn(panelClose);
              await app.session.waitFor(`return document.querySelector('[data-unstored-question="${opener}"]') !== null`);
              if (opener === 'window') await shoot(app, `modal-keys-question-${language}-${scheme}-${width}`);
            },
            first: QUESTION[language][0],
            text,
            stillThere,
            layout: width < 840 ? 'stacked' : 'row',
          });
          assert.deepEqual(round, QUESTION[language], `the Tab order of the question at ${width} px`);
        }
      }
    } finally {
      await app.stop();
      remove();
    }
  });
});
