// A signal to end (SIGTERM at a logout or a shutdown, SIGINT, SIGHUP) in the real program: the text
// typed with real X keys a moment before is in notes.db once the process has ended; on a full data
// folder (a small tmpfs) the text is kept as a file outside it, and the next start says where, until
// the notice is closed. The notice is looked at in both languages, both themes and a narrow window
// (KELPA_SHOTS=<folder> keeps the screenshots).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { App, SCREENSHOT_ENV } from './lib/app.mjs';
import { ENTER, newNote, waitForText, xdotool } from './lib/editor.mjs';
import { setLook, shoot } from './lib/look.mjs';
import { bodyOf, fillDisk, homeOnSmallDisk, noSmallDisk, storedBody } from './lib/small_disk.mjs';
import { waitUntil } from './lib/wait.mjs';
import { removeHome } from './lib/windows.mjs';
import { activeWindow, focusedWindow } from './lib/xfocus.mjs';

const visiblePanelId = "return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel]')?.getAttribute('data-editor-panel') ?? null";
const NOTICE = '[data-unsaved-notes-notice]';

const TEXTS = {
  ru: { title: 'Текст заметок сохранён в папке', open: 'Открыть папку' },
  en: { title: "Notes' text kept in a folder", open: 'Open the folder' },
};

/** A program with a new note whose first text is stored; answers the note's id. */
async function startWithNote(home, text) {
  const app = await App.start({ home, env: SCREENSHOT_ENV });
  await app.waitForBoot();
  await newNote(app, text.replace('\n', ENTER));
  await waitForText(app, text, 'the new note');
  const id = await app.session.execute(visiblePanelId);
  await waitUntil(async () => (await bodyOf(app, id)) === text, 'the first text stored');
  return { app, id };
}

/**
 * Types `keys` at the end of the note with real X keys, then sends `signal` as soon as the editor
 * shows them (well before the save half a second after the last key); waits for the process to end.
 */
async function typeThenSignal(app, keys, expected, signal) {
  const { id: window } = app.xWindow('Kelpa');
  xdotool('windowactivate', window);
  await waitUntil(() => activeWindow() === window && focusedWindow() === window, 'the main window with the keyboard');
  xdotool('key', 'ctrl+End');
  // The page settles a promise the moment its editor shows every key, so the signal follows at once.
  await app.session.execute(
    `const expected = arguments[0];
     const shown = () =>
       [...document.querySelectorAll('.panelCell[data-panel-visible] .cm-content .cm-line')].map((line) => line.textContent).join('\\n') === expected;
     window.__kelpaShown = new Promise((resolve) => {
       const observer = new MutationObserver(() => {
         if (!shown()) return;
         observer.disconnect();
         resolve(true);
       });
       observer.observe(document.body, { childList: true, subtree: true, characterData: true });
     });`,
    expected,
  );
  const pid = app.programPid();
  xdotool('type', '--delay', '8', keys);
  const lastKey = Date.now();
  const seen = await app.session.executeAsync('window.__kelpaShown.then(() => arguments[0](true))');
  process.kill(pid, signal);
  assert.equal(seen, true);
  const signalled = Date.now();
  await waitUntil(() => app.programEnded(), `the program to end on ${signal}`);
  return { afterKeyMs: signalled - lastKey, endedMs: Date.now() - signalled };
}

describe('a signal to end', () => {
  for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) {
    test(`${signal} a moment after the last key: the text is in notes.db`, async () => {
      const { app, id } = await startWithNote(undefined, 'Signal\nfirst');
      const home = app.home;
      try {
        const times = await typeThenSignal(app, ' and more', 'Signal\nfirst and more', signal);
        console.log(`${signal}: sent ${times.afterKeyMs} ms after the last key, the program ended ${times.endedMs} ms later`);
      } finally {
        await app.stop();
      }
      try {
        assert.equal(storedBody(home, id), 'Signal\nfirst and more');
        // A healthy disk keeps nothing elsewhere.
        assert.equal(existsSync(path.join(home.state, 'com.kelpa.desktop', 'unsaved-notes')), false);
      } finally {
        app.cleanup();
      }
    });
  }
});

describe('a signal to end while the disk refuses the text', { skip: noSmallDisk() ?? false }, () => {
  test('keeps the text in a file outside the data folder, and the next start says where', async () => {
    const { home, remove } = homeOnSmallDisk();
    const folder = path.join(home.state, 'com.kelpa.desktop', 'unsaved-notes');
    try {
      const { app, id } = await startWithNote(home, 'Travel plan\nday one');
      let free;
      try {
        free = await fillDisk(home);
        await typeThenSignal(app, ', day two', 'Travel plan\nday one, day two', 'SIGTERM');
      } finally {
        await app.stop();
      }
      // The database holds the text of before; the file holds all of it.
      free();
      assert.equal(storedBody(home, id), 'Travel plan\nday one');
      assert.deepEqual(readdirSync(folder).sort(), ['.not-yet-shown', `Travel plan (${id}).md`]);
      assert.equal(readFileSync(path.join(folder, `Travel plan (${id}).md`), 'utf8'), 'Travel plan\nday one, day two');

      // The next start tells of the folder, in Russian first.
      const next = await App.start({ home, env: SCREENSHOT_ENV });
      try {
        await next.waitForBoot();
        const shown = async () => {
          // Shown once it has slid in whole.
          await next.session.waitFor(`
            const root = document.querySelector('${NOTICE}')?.closest('.mantine-Notification-root');
            const box = root?.getBoundingClientRect();
            return box !== undefined && box.height > 60 && box.left >= 0 && box.right <= innerWidth && box.top >= 0 && box.bottom <= innerHeight;`);
          return next.session.execute(`
            const body = document.querySelector('${NOTICE}');
            const root = body.closest('.mantine-Notification-root');
            const box = root.getBoundingClientRect();
            return {
              title: root.querySelector('.mantine-Notification-title').textContent,
              path: body.querySelector('[data-command-block] code, [data-command-block] pre').textContent,
              open: body.querySelector('[data-unsaved-notes-open]').textContent,
              inView: box.left >= 0 && box.right <= innerWidth && box.top >= 0 && box.bottom <= innerHeight,
            };`);
        };
        const first = await shown();
        await shoot(next, 'exit-signal-notice-ru-light-1100');
        assert.deepEqual(first, { title: TEXTS.ru.title, path: folder, open: TEXTS.ru.open, inView: true });
        const mainX = next.xWindow('Kelpa').id;
        for (const [width, language, scheme] of [
          [1100, 'en', 'dark'],
          [480, 'en', 'dark'],
          [480, 'ru', 'light'],
        ]) {
          xdotool('windowsize', mainX, width, 720);
          await next.session.waitFor('return Math.abs(window.innerWidth - arguments[0]) < 40', { args: [width] });
          await setLook(next, language, scheme);
          assert.deepEqual(await shown(), { title: TEXTS[language].title, path: folder, open: TEXTS[language].open, inView: true });
          await shoot(next, `exit-signal-notice-${language}-${scheme}-${width}`);
        }
        // Closed, it is not shown again; the file stays.
        await next.session.clickOn(`.mantine-Notification-root:has(${NOTICE}) .mantine-Notification-closeButton`);
        await next.session.waitFor(`return document.querySelector('${NOTICE}') === null`);
        await waitUntil(() => !existsSync(path.join(folder, '.not-yet-shown')), 'the notice marked seen');
        assert.deepEqual(readdirSync(folder), [`Travel plan (${id}).md`]);
      } finally {
        await next.stop();
      }
    } finally {
      remove();
    }
  });
});
