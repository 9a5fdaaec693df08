// Closing a window whose page is busy (a long script) while it holds a text the disk refused, in
// the real program on a small file system filled while the note is typed with real X keys. The
// window manager's close (Alt+F4) comes while the script runs: the page cannot take it within the
// host's time limit, and the host, told of the unsaved text, does not end the window but asks in
// a dialog of its own, in the page's language, holding the keyboard, on «Подождать» / "Wait".
// Waiting (Escape or Enter) keeps the window; once the script ends the page takes the close and
// asks its own question, kept with a key, the text still there and stored once there is room.
// A second busy close asks again; «Закрыть всё равно» / "Close anyway" ends the program. Both
// languages; KELPA_SHOTS=<folder> keeps screenshots of the dialog.
//
// That the script runs before the close is pressed is known from outside: the script logs a line
// through the touch-diagnostics log (an existing host command, on with KELPA_TOUCH_DIAG=1) in the
// same task, right before its loop and right after it; the test reads the log file. The WebDriver
// request that runs the script is not awaited meanwhile: it answers only once the script ends.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { App, SCREENSHOT_ENV } from './lib/app.mjs';
import { ENTER, newNote, shownText, waitForText, xdotool } from './lib/editor.mjs';
import { setLook, shoot } from './lib/look.mjs';
import { bodyOf, fillDisk, homeOnSmallDisk, noSmallDisk, storedBody } from './lib/small_disk.mjs';
import { waitUntil } from './lib/wait.mjs';
import { labels } from './lib/windows.mjs';
import { activeWindow, focusedWindow } from './lib/xfocus.mjs';
import { searchWindows } from './lib/xsearch.mjs';
import { shootWindow } from './lib/xshot.mjs';

const skip = noSmallDisk() ?? false;

const MARK = '[data-testid=panel-unstored]';
const QUESTION = '[data-unstored-question="window"]';
const visiblePanelId =
  "return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel]')?.getAttribute('data-editor-panel') ?? null";

// How long the page's script runs: well past the host's 3 s limit for a close, with room for the
// keys that answer the host's dialog meanwhile. Nothing here waits for it to pass.
const BUSY_MS = 12_000;

// The busy script: a line in the log, the loop, a line in the log, all in one task.
const BUSY = `
  const [tag, ms] = arguments;
  const log = (line) => document.dispatchEvent(new CustomEvent('kelpa:ipc', {
    detail: JSON.stringify({ id: 2000000000 + Math.floor(Math.random() * 1e6), cmd: 'touch_diag_log', args: { line } }),
  }));
  log(tag + ' start');
  const end = Date.now() + ms;
  while (Date.now() < end) {}
  log(tag + ' end');
  return true;`;

const CASES = [
  {
    language: 'ru',
    busy: 'Окно не отвечает',
    keep: 'Оставить открытым',
    page: 'Текст не сохранён',
    // Wait is the default and Escape waits too: each language answers with one of them.
    waitKey: 'Escape',
  },
  {
    language: 'en',
    busy: 'The window is not responding',
    keep: 'Keep open',
    page: 'Text not saved',
    waitKey: 'Return',
  },
];

const visible = (title) => searchWindows(['--onlyvisible', '--name', `^${title}$`]);

/** Waits until the X window `xid` is the active one and holds the keyboard. */
const holdsKeys = (xid, what) => waitUntil(() => activeWindow() === String(xid) && focusedWindow() === String(xid), what);

/** The window manager's close of the X window `xid` (Alt+F4 with the window active). */
function altF4(xid) {
  xdotool('windowactivate', '--sync', xid, 'key', '--clearmodifiers', 'alt+F4');
}

/**
 * Starts the busy script in the page without waiting for its answer, and waits until its loop
 * runs; answers the script's outcome to come and whether it has ended (its last line logged).
 */
async function startBusy(app, log, tag) {
  const logged = (what) => readFileSync(log, 'utf8').includes(`[main] ${tag} ${what}\n`);
  const outcome = app.session.execute(BUSY, tag, BUSY_MS).then(
    () => 'ended',
    (err) => err,
  );
  await waitUntil(() => logged('start'), `the page's script ${tag} running`);
  return { outcome, over: () => logged('end') };
}

/**
 * Closes the main window with Alt+F4 while the page runs a busy script; answers the host's dialog
 * once it is up holding the keys, and the script.
 */
async function busyClose(app, log, mainX, tag, title) {
  const script = await startBusy(app, log, tag);
  altF4(mainX);
  const dialog = await waitUntil(() => visible(title).at(-1), `the dialog «${title}»`);
  await holdsKeys(dialog, 'the dialog holding the keys');
  assert.equal(script.over(), false, 'the script still runs while the host asks');
  assert.deepEqual(visible('Kelpa'), [mainX], 'the main window stays while the host asks');
  return { dialog, script };
}

for (const c of CASES) {
  describe(`${c.language}: closing a busy window that holds a text the disk refused`, { skip }, () => {
    test('the host asks; waiting leads to the page’s own question; closing anyway ends the program', async () => {
      const { home, remove } = homeOnSmallDisk();
      const app = await App.start({ home, env: { ...SCREENSHOT_ENV, KELPA_TOUCH_DIAG: '1' } });
      let id = null;
      try {
        await app.waitForBoot();
        await setLook(app, c.language, 'light');
        const log = (await app.invoke('touch_diag_path')).value;
        assert.equal(typeof log, 'string', 'the touch-diagnostics log is on');
        await newNote(app, `Shopping list${ENTER}eggs`);
        await waitForText(app, 'Shopping list\neggs', 'the new note');
        id = await app.session.execute(visiblePanelId);
        await waitUntil(async () => (await bodyOf(app, id)) === 'Shopping list\neggs', 'the first text stored');

        // The disk fills; the text is typed with real keys at the end of the note, and refused.
        const mainX = app.xWindow('Kelpa').id;
        xdotool('windowactivate', '--sync', mainX);
        await holdsKeys(mainX, 'the main window holding the keys');
        const free = await fillDisk(home);
        xdotool('key', '--clearmodifiers', 'ctrl+End');
        xdotool('type', '--delay', '20', ', milk');
        await waitForText(app, 'Shopping list\neggs, milk', 'the text typed on a full disk');
        await app.session.waitFor(`return document.querySelector('${MARK}') !== null`);

        // A close while the page is busy: the host asks, on waiting.
        let { dialog, script } = await busyClose(app, log, mainX, 'busy-1', c.busy);
        shootWindow(dialog, `unstored-busy-${c.language}`);
        // Waiting: the dialog goes at once, while the script still runs; the window stays.
        xdotool('key', c.waitKey);
        await waitUntil(() => visible(c.busy).length === 0, 'the dialog gone');
        assert.equal(script.over(), false, 'the dialog went at the key, not at the end of the script');
        assert.deepEqual(visible('Kelpa'), [mainX]);

        // The script ends; the page takes the close and asks its own question, on keeping the text.
        assert.equal(await script.outcome, 'ended');
        await app.session.waitFor(`return document.querySelector('${QUESTION}') !== null`);
        await app.session.waitFor("return document.activeElement?.closest('[role=dialog]') != null");
        const shown = await app.session.execute(`
          const dialog = document.querySelector('${QUESTION}').closest('[role=dialog]');
          return { title: dialog.querySelector('h2')?.textContent ?? '', focused: document.activeElement?.textContent ?? null };`);
        assert.deepEqual(shown, { title: c.page, focused: c.keep });
        await app.session.pointAt('[data-unstored-answer=keep]');
        await shoot(app, `unstored-busy-${c.language}-page-question`);
        await holdsKeys(mainX, 'the main window holding the keys for the question');
        xdotool('key', 'Return');
        await app.session.waitFor(`return document.querySelector('${QUESTION}') === null`);
        assert.deepEqual(await labels(app), ['main']);
        assert.equal(await app.session.execute(shownText), 'Shopping list\neggs, milk');
        assert.notEqual(await app.session.execute(`return document.querySelector('${MARK}')`), null);
        assert.equal(await bodyOf(app, id), 'Shopping list\neggs', 'what was stored before stays');

        // A second busy close asks again; closing anyway ends the program, with what was stored.
        ({ dialog, script } = await busyClose(app, log, mainX, 'busy-2', c.busy));
        xdotool('key', 'shift+Tab', 'Return');
        await waitUntil(() => app.programEnded(), 'the program to end');
        assert.deepEqual(visible('Kelpa'), []);
        assert.notEqual(await script.outcome, 'ended', 'the script did not get to its end');
        free();
      } finally {
        await app.stop();
      }
      try {
        assert.equal(storedBody(home, id), 'Shopping list\neggs');
      } finally {
        remove();
      }
    });
  });
}
