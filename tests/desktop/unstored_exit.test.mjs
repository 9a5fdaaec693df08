// The main window's exit while a note's own window holds a text the disk refused, in the real
// program on a small file system filled while the note is typed, with real X keys: the question
// comes up at once in the note window, raised and holding the keyboard, while the main window
// waits for the answer; kept, both windows stay, and a close of the main window asks again. A
// second launch always shows a main window, built anew if it went, and «Вернуть в главное окно»
// hands the note to it. Both languages.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { App, SCREENSHOT_ENV } from './lib/app.mjs';
import { CONTROL, END, ENTER, RELEASE, newNote, waitForText, xdotool } from './lib/editor.mjs';
import { secondLaunch } from './lib/launch.mjs';
import { setLook, shoot } from './lib/look.mjs';
import { bodyOf, fillDisk, homeOnSmallDisk, noSmallDisk } from './lib/small_disk.mjs';
import { waitUntil } from './lib/wait.mjs';
import { labels } from './lib/windows.mjs';
import { activeWindow, focusedWindow } from './lib/xfocus.mjs';
import { searchWindows } from './lib/xsearch.mjs';

const skip = noSmallDisk() ?? false;

const MARK = '[data-testid=panel-unstored]';
const QUESTION = '[data-unstored-question="window"]';
const visiblePanelId =
  "return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel]')?.getAttribute('data-editor-panel') ?? null";

const TEXTS = {
  ru: { title: 'Текст не сохранён' },
  en: { title: 'Text not saved' },
};

const visible = (title) => searchWindows(['--onlyvisible', '--name', `^${title}$`]);
const mainWindows = () => visible('Kelpa');

/** The window manager's close of the X window `xid` (Alt+F4 with the window active). */
function altF4(xid) {
  xdotool('windowactivate', '--sync', xid, 'key', '--clearmodifiers', 'alt+F4');
}

/** Waits until the X window `xid` is the active one and holds the keyboard. */
const holdsKeys = (xid, what) => waitUntil(() => activeWindow() === String(xid) && focusedWindow() === String(xid), what);

/** Waits for the question in the current page; answers its title and the choice with the focus. */
async function question(app) {
  await app.session.waitFor(`return document.querySelector('${QUESTION}') !== null`);
  await app.session.waitFor("return document.activeElement?.closest('[role=dialog]') != null");
  return app.session.execute(`
    const dialog = document.querySelector('${QUESTION}').closest('[role=dialog]');
    return { title: dialog.querySelector('h2')?.textContent ?? '', focused: document.activeElement?.getAttribute('data-unstored-answer') ?? null };`);
}

const noQuestion = (app) => app.session.waitFor(`return document.querySelector('${QUESTION}') === null`);

/**
 * A program in `language` with separate windows on, a note "title" opened in its own window and
 * typed on a full disk until its mark shows; answers the app (its session on the note window),
 * the note's id, its WebDriver handle, the X windows and the function that frees the disk.
 */
async function noteWindowOnFullDisk(home, language, title) {
  const app = await App.start({ home, env: SCREENSHOT_ENV });
  await app.waitForBoot();
  await app.session.execute("localStorage.setItem('kelpa:windows-enabled', 'true')");
  await app.session.navigate('kelpa://localhost/index.html');
  await app.waitForBoot();
  // Russian in the light scheme, English in the dark one.
  await setLook(app, language, language === 'ru' ? 'light' : 'dark');
  const mainX = await waitUntil(() => mainWindows().at(-1), 'the main X window');
  await newNote(app, `${title}${ENTER}first line`);
  await waitForText(app, `${title}\nfirst line`, 'the note');
  const id = await app.session.execute(visiblePanelId);
  await waitUntil(async () => (await bodyOf(app, id)) === `${title}\nfirst line`, 'the note stored');
  const before = await app.session.windowHandles();
  await app.session.clickOn(`[data-editor-panel="${id}"] [data-testid=panel-action-openInWindow]`);
  const note = await waitUntil(async () => (await app.session.windowHandles()).find((h) => !before.includes(h)), 'the note window');
  await app.session.switchTo(note);
  await app.waitForBoot();
  await app.session.waitFor(`return document.querySelector('.cm-content')?.textContent.startsWith(arguments[0])`, { args: [title] });
  const noteX = await waitUntil(() => visible(`Kelpa — ${title}`).at(-1), 'the X window of the note');
  xdotool('windowactivate', '--sync', noteX);
  await holdsKeys(noteX, 'the note window holding the keys');
  const free = await fillDisk(home);
  const editor = await app.session.find('.cm-content');
  await app.session.sendKeys(editor, `${CONTROL}${END}${RELEASE}`);
  await app.session.sendKeys(editor, ', typed on a full disk');
  await app.session.waitFor(`return document.querySelector('${MARK}') !== null`);
  return { app, id, note, mainX, noteX, free };
}

for (const language of ['ru', 'en']) {
  describe(`${language}: the main window's exit over a note window that holds a text the disk refused`, { skip }, () => {
    test('asks at once in the raised note window, the main window waits; kept, a main window is always there', async () => {
      const { home, remove } = homeOnSmallDisk();
      const { app, id, note, mainX, noteX, free } = await noteWindowOnFullDisk(home, language, 'Letter');
      try {
        // The main window on top with the keys, then its close: the note window comes up over it
        // with the question, on the choice that keeps the text.
        xdotool('windowactivate', '--sync', mainX);
        await holdsKeys(mainX, 'the main window holding the keys');
        altF4(mainX);
        await holdsKeys(noteX, 'the note window raised with the keys for the question');
        const shown = await question(app);
        assert.deepEqual(shown, {
          title: TEXTS[language].title,
          focused: 'keep',
        });
        await shoot(app, `unstored-exit-${language}-${language === 'ru' ? 'light' : 'dark'}-question`);
        assert.ok((await labels(app)).includes('main'), 'the main window waits for the answer');

        // Kept by the keyboard: both windows stay.
        xdotool('key', 'Escape');
        await noQuestion(app);
        // The main window's close is over: a second one asks again, at once, in the note window.
        altF4(mainX);
        await holdsKeys(noteX, 'the note window raised again');
        await question(app);
        xdotool('key', 'Escape');
        await noQuestion(app);
        assert.deepEqual((await labels(app)).sort(), ['main', `note-${id}`]);
        assert.deepEqual(mainWindows(), [mainX]);

        // A second launch shows the main window, with the keys.
        assert.equal((await secondLaunch(home)).code, 0);
        await holdsKeys(mainX, 'the main window shown by a second launch');

        // Whatever happened to the main window, a second launch gives one back, built anew.
        assert.deepEqual(await app.invoke('window.destroy', { label: 'main' }), { ok: true, value: null });
        await waitUntil(() => mainWindows().length === 0, 'the main window gone');
        assert.equal((await secondLaunch(home)).code, 0);
        const rebuilt = await waitUntil(() => mainWindows().at(-1), 'a main window after a second launch');
        await holdsKeys(rebuilt, 'the rebuilt main window holding the keys');

        // And once more gone, «Вернуть в главное окно» builds it and hands it the note, stored.
        assert.deepEqual(await app.invoke('window.destroy', { label: 'main' }), { ok: true, value: null });
        await waitUntil(() => mainWindows().length === 0, 'the main window gone again');
        free();
        await app.session.waitFor(`return document.querySelector('${MARK}') === null`);
        await app.session.clickOn('[data-testid=panel-action-returnToMain]');
        const back = await waitUntil(async () => {
          const handles = await app.session.windowHandles();
          return handles.length === 1 && !handles.includes(note) ? handles[0] : null;
        }, 'only the new main window left');
        await app.session.switchTo(back);
        await app.waitForBoot();
        await app.session.waitFor('return document.querySelector(`[data-editor-panel="${arguments[0]}"]`) !== null', { args: [id] });
        assert.equal(await bodyOf(app, id), 'Letter\nfirst line, typed on a full disk');
      } finally {
        await app.stop();
        remove();
      }
    });
  });
}
