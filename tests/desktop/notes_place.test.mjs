// The notes place of the real program: pinning a note, moving it to the trash and restoring it
// through its context menu, and the open place listing a note that is open in its own window, and
// no longer a window closed to make room under the limit of open windows.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { App } from './lib/app.mjs';
import { waitUntil } from './lib/wait.mjs';

async function withApp(body) {
  const app = await App.start();
  try {
    return await body(app);
  } finally {
    await app.stop();
    app.cleanup();
  }
}

async function noteRows(app, where) {
  const db = (await app.invoke('get_db_url')).value;
  return (await app.invoke('sql.select', { db, query: `SELECT id, title, is_pinned, is_deleted FROM entities WHERE kind = 'note' AND ${where}` })).value;
}

// Writes a note through "New note" and waits until it is saved; answers its id.
async function writeNote(app, title) {
  const panelNote = "return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel]')?.getAttribute('data-editor-panel') ?? null";
  const before = await app.session.execute(panelNote);
  await app.session.clickOn('[data-testid=new-note]');
  // The new note's editor, once it holds the note and takes keys: until then the panel's view
  // still shows the previous note, read-only.
  await app.session.waitFor(
    `const el = document.activeElement;
     const id = el?.closest('[data-editor-panel]')?.getAttribute('data-editor-panel');
     return el?.classList.contains('cm-content') && el.getAttribute('contenteditable') === 'true' && id && id !== arguments[0];`,
    { args: [before] },
  );
  const editor = await app.session.find('.panelCell[data-panel-visible] .cm-focused .cm-content');
  await app.session.sendKeys(editor, `${title}\uE007body of ${title}`);
  const [row] = await waitUntil(async () => {
    const rows = await noteRows(app, `title = '${title}'`);
    return rows.length === 1 ? rows : null;
  }, `the save of ${title}`);
  return row.id;
}

// The titles the place lists, in display order.
const listedTitles = (app) =>
  app.session.execute(`return [...document.querySelectorAll('[data-note-card], [data-note-row]')].map((el) =>
    (el.querySelector('[data-testid=note-card-title], [data-testid=note-row-title]')?.textContent ?? '').trim())`);

// Right-clicks the listed note titled `title` and picks `action` in its menu. A note just written
// is listed under its title once the typing has paused (its save is in the database before that),
// so this waits for the card to be listed.
async function menuAction(app, title, action) {
  await waitUntil(
    () =>
      app.session.execute(
        `const [title] = arguments;
         const el = [...document.querySelectorAll('[data-note-card], [data-note-row]')].find((e) =>
           (e.querySelector('[data-testid=note-card-title], [data-testid=note-row-title]')?.textContent ?? '').trim() === title);
         if (!el) return false;
         const r = el.getBoundingClientRect();
         el.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: r.left + 20, clientY: r.top + 20, button: 2 }));
         return true;`,
        title,
      ),
    `the note ${title} listed`,
  );
  const item = await waitUntil(() => app.session.find(`[data-row-menu-item=${action}]`).catch(() => null), `the menu item ${action}`);
  await app.session.click(item);
}

async function goTo(app, place) {
  await app.session.clickOn(`[data-nav-item=${place}]`);
  await app.session.waitFor(`return document.querySelector('[data-nav-item=${place}]')?.getAttribute('aria-current') === 'page'`);
}

describe('notes place', () => {
  test('pin, trash and restore a note through its menu', async () => {
    await withApp(async (app) => {
      await app.waitForBoot();
      const alpha = await writeNote(app, 'Alpha');
      await writeNote(app, 'Beta');
      await waitUntil(async () => JSON.stringify(await listedTitles(app)) === '["Beta","Alpha"]', 'both notes listed');

      await menuAction(app, 'Alpha', 'pin');
      await waitUntil(async () => JSON.stringify(await listedTitles(app)) === '["Alpha","Beta"]', 'the pinned note first');
      assert.equal(await app.session.execute("return document.querySelectorAll('.sectionLabel').length"), 2, 'Pinned and Others');
      assert.deepEqual((await noteRows(app, `id = '${alpha}'`))[0].is_pinned, 1);

      await menuAction(app, 'Alpha', 'delete');
      await app.session.clickOn('[data-testid=confirm-delete]');
      await waitUntil(async () => JSON.stringify(await listedTitles(app)) === '["Beta"]', 'the note gone from the list');
      assert.equal((await noteRows(app, `id = '${alpha}'`))[0].is_deleted, 1);

      await goTo(app, 'trash');
      await waitUntil(async () => JSON.stringify(await listedTitles(app)) === '["Alpha"]', 'the trash lists it');
      await menuAction(app, 'Alpha', 'restore');
      await waitUntil(() => app.session.execute('return !!document.querySelector("[data-place-status-page]")'), 'the empty trash');
      await goTo(app, 'notes');
      await waitUntil(async () => JSON.stringify(await listedTitles(app)) === '["Alpha","Beta"]', 'restored, still pinned');
      assert.deepEqual(await noteRows(app, `id = '${alpha}'`), [{ id: alpha, title: 'Alpha', is_pinned: 1, is_deleted: 0 }]);
    });
  });

  test('"Delete note?" shows which button has the focus, and Enter does what that button says', async () => {
    await withApp(async (app) => {
      await app.waitForBoot();
      const id = await writeNote(app, 'Gamma');
      await app.session.execute("document.querySelector('.cm-content')?.blur()");
      // The focused button of the open dialog: its text and whether it shows a ring.
      const focusedButton = () =>
        app.session.execute(`const b = document.activeElement;
          if (!(b instanceof HTMLButtonElement) || b.closest('[role=dialog]') === null) return null;
          const s = getComputedStyle(b);
          const ring = (s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) >= 1 && !/rgba\\(.*, 0\\)$|transparent/.test(s.outlineColor));
          return { text: b.textContent.trim(), delete: b.dataset.testid === 'confirm-delete', ring };`);
      const key = (name) => execFileSync('xdotool', ['key', '--clearmodifiers', name]);
      const dialogOpen = () => app.session.execute("return document.querySelector('[role=dialog]') !== null");

      // It opens on the safe button, with its ring: Enter keeps the note.
      await menuAction(app, 'Gamma', 'delete');
      const first = await waitUntil(focusedButton, 'a focused button in the dialog');
      assert.deepEqual(first, { text: first.text, delete: false, ring: true });
      assert.ok(['Отмена', 'Cancel'].includes(first.text), first.text);
      key('Return');
      await waitUntil(async () => !(await dialogOpen()), 'Enter to close the dialog');
      assert.equal((await noteRows(app, `id = '${id}'`))[0].is_deleted, 0);

      // Tab moves the ring to "Delete", and Enter then deletes.
      await menuAction(app, 'Gamma', 'delete');
      await waitUntil(focusedButton, 'a focused button in the dialog');
      key('Tab');
      const second = await waitUntil(async () => {
        const now = await focusedButton();
        return now?.delete ? now : null;
      }, 'the focus on Delete');
      assert.equal(second.ring, true, 'Delete shows the ring');
      key('Return');
      await waitUntil(async () => (await noteRows(app, `id = '${id}'`))[0].is_deleted === 1, 'Enter on Delete to delete the note');
    });
  });

  test('the open place lists a note open in its own window', async () => {
    await withApp(async (app) => {
      await app.waitForBoot();
      await app.session.execute("localStorage.setItem('kelpa:windows-enabled', 'true')");
      const id = await writeNote(app, 'Windowed');
      await writeNote(app, 'Stays');
      await app.session.execute("document.querySelector('.cm-content')?.blur()");
      await waitUntil(async () => (await listedTitles(app)).length === 2, 'both notes listed');

      await menuAction(app, 'Windowed', 'openInWindow');
      await waitUntil(async () => (await app.invoke('window.get_all_windows')).value.includes(`note-${id}`), 'the note window');

      await goTo(app, 'opened');
      await waitUntil(async () => (await listedTitles(app)).includes('Windowed'), 'the open place lists the windowed note');
      const closeAll = await app.session.execute(
        "const b = document.querySelector('[data-place-action=close-all]'); return b && !b.disabled ? b.textContent : null",
      );
      assert.match(closeAll ?? '', /\(\d+\)/, 'close all counts what is open');
    });
  });

  test('a window closed to make room under a limit of one leaves the open place', async () => {
    await withApp(async (app) => {
      await app.waitForBoot();
      await app.session.execute("localStorage.setItem('kelpa:windows-enabled', 'true'); localStorage.setItem('kelpa:max-satellite-windows', '1')");
      const first = await writeNote(app, 'Made room');
      const second = await writeNote(app, 'Took its place');
      await app.session.execute("document.querySelector('.cm-content')?.blur()");
      await waitUntil(async () => (await listedTitles(app)).length === 2, 'both notes listed');
      const noteWindows = async () => (await app.invoke('window.get_all_windows')).value.filter((l) => l.startsWith('note-')).sort();

      await menuAction(app, 'Made room', 'openInWindow');
      await waitUntil(async () => JSON.stringify(await noteWindows()) === JSON.stringify([`note-${first}`]), 'the first note window');
      await goTo(app, 'opened');
      await waitUntil(async () => JSON.stringify((await listedTitles(app)).sort()) === '["Made room","Took its place"]', 'both listed as open');

      await menuAction(app, 'Took its place', 'openInWindow');
      await waitUntil(async () => JSON.stringify(await noteWindows()) === JSON.stringify([`note-${second}`]), 'the second window in place of the first');
      await waitUntil(async () => JSON.stringify(await listedTitles(app)) === '["Took its place"]', 'the open place without the closed window');
    });
  });

  test('opening two notes in windows under a limit of one opens one after asking', async () => {
    await withApp(async (app) => {
      await app.waitForBoot();
      await app.session.execute("localStorage.setItem('kelpa:windows-enabled', 'true'); localStorage.setItem('kelpa:max-satellite-windows', '1')");
      await writeNote(app, 'First window');
      await writeNote(app, 'Second window');
      await waitUntil(async () => (await listedTitles(app)).length === 2, 'both notes listed');
      await app.session.execute(
        `for (const el of document.querySelectorAll('[data-note-card], [data-note-row]'))
           el.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, ctrlKey: true }));`,
      );
      await waitUntil(() => app.session.execute("return document.querySelector('[data-selection-count]')?.textContent === '2'"), 'two selected');
      await app.session.clickOn('[data-bulk-action=openInWindow]');
      const confirm = await waitUntil(
        () => app.session.execute("return [...document.querySelectorAll('[role=dialog] button')].find((b) => /1/.test(b.textContent)) ?? null"),
        'the question about the window limit',
      );
      await app.session.click(Object.values(confirm)[0]);
      await waitUntil(async () => (await app.invoke('window.get_all_windows')).value.filter((l) => l.startsWith('note-')).length === 1, 'one note window');
      // The selection ends when the bulk action is done: no window opens after that.
      await waitUntil(() => app.session.execute("return document.querySelector('[data-selection-count]') === null"), 'the bulk action to end');
      assert.equal((await app.invoke('window.get_all_windows')).value.filter((l) => l.startsWith('note-')).length, 1, 'no second window');
    });
  });
});
