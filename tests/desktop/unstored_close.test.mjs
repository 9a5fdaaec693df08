// Closing over a text the disk refused, in the real program: the data folder is a small file
// system (tmpfs) filled while a note is typed. Every close of a window (the window manager's
// Alt+F4, the title bar's ×, a request from another window), every quit (the tray's Quit, the main
// window's exit over a note window, which stops when that window is kept) and every close of a
// panel asks first, each time anew, with the focus on keeping the text; keeping leaves all as it
// was, copying puts the text on the clipboard, losing it closes, and a text stored while the
// question is open lets the close go on.
// With the tray on, a close hides the window and keeps the text. The question is looked at in
// both languages, both themes and a narrow window (KELPA_SHOTS=<folder> keeps the screenshots).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { App, SCREENSHOT_ENV } from './lib/app.mjs';
import { CONTROL, END, ENTER, RELEASE, newNote, typeInEditor, waitForText, xdotool } from './lib/editor.mjs';
import { setLook, shoot } from './lib/look.mjs';
import { bodyOf, fillDisk, homeOnSmallDisk, noSmallDisk, storedBody } from './lib/small_disk.mjs';
import { clickTrayItem, trayObject } from './lib/tray.mjs';
import { waitUntil } from './lib/wait.mjs';
import { labels } from './lib/windows.mjs';
import { activeWindow } from './lib/xfocus.mjs';
import { searchWindows } from './lib/xsearch.mjs';

const skip = noSmallDisk() ?? false;

const MARK = '[data-testid=panel-unstored]';
const visiblePanelId = "return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel]')?.getAttribute('data-editor-panel') ?? null";

const TEXTS = {
  ru: { title: 'Текст не сохранён', reason: /диск отказал в записи/, keep: 'Оставить открытым', copy: 'Скопировать текст', discard: 'Закрыть и потерять текст' },
  en: { title: 'Text not saved', reason: /the disk refused the writes/, keep: 'Keep open', copy: 'Copy the text', discard: 'Close and lose the text' },
};

/** Waits for the question of `kind` in the current window's page; answers what it shows. */
async function question(app, kind) {
  await app.session.waitFor(`return document.querySelector('[data-unstored-question="${kind}"]') !== null`);
  // The dialog takes the focus as it opens (on the choice that keeps the text).
  await app.session.waitFor("return document.activeElement?.closest('[role=dialog]') != null").catch(async (err) => {
    const where = await app.session.execute("const el = document.activeElement; return el === null ? null : el.outerHTML.slice(0, 160)");
    await shoot(app, `unstored-close-focus-lost-${kind}`);
    throw new Error(`${err.message}; the focus is on ${where}`);
  });
  return app.session.execute(`
    const dialog = document.querySelector('[data-unstored-question]').closest('[role=dialog]');
    const buttons = [...dialog.querySelectorAll('[data-unstored-answer]')];
    const inView = (box) => box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight;
    return {
      title: dialog.querySelector('h2')?.textContent ?? '',
      body: dialog.querySelector('[data-unstored-question]').textContent,
      notes: [...dialog.querySelectorAll('[data-unstored-note]')].map((item) => item.textContent),
      focused: document.activeElement?.getAttribute('data-unstored-answer') ?? null,
      buttons: buttons.map((b) => b.textContent),
      allInView: buttons.every((b) => inView(b.getBoundingClientRect())),
    };`);
}

const noQuestion = (app) => app.session.waitFor('return document.querySelector("[data-unstored-question]") === null');

async function answer(app, choice) {
  await app.session.clickOn(`[data-unstored-answer=${choice}]`);
  if (choice !== 'copy') await noQuestion(app);
}

/** The desktop clipboard's text, or null while it holds none. */
function clipboard() {
  try {
    return execFileSync('xclip', ['-o', '-selection', 'clipboard'], { encoding: 'utf8', timeout: 10000, stdio: ['ignore', 'pipe', 'ignore'] });
  } catch {
    return null;
  }
}

/** Makes the X window `xid` the active one, with the keyboard. */
async function activate(xid) {
  xdotool('windowactivate', '--sync', xid);
  await waitUntil(() => activeWindow() === String(xid), `window ${xid} active`);
}

/** The window manager's close of the X window `xid` (Alt+F4 with the window active). */
function altF4(xid) {
  xdotool('windowactivate', '--sync', xid, 'key', '--clearmodifiers', 'alt+F4');
}

const visibleMain = () => searchWindows(['--onlyvisible', '--name', '^Kelpa$']).at(-1) ?? null;

/** A program on a small disk with a note whose first text is stored; answers the note's id. */
async function startWithNote(home, keys, text) {
  const app = await App.start({ home, env: SCREENSHOT_ENV });
  await app.waitForBoot();
  await newNote(app, keys);
  await waitForText(app, text, 'the new note');
  const id = await app.session.execute(visiblePanelId);
  await waitUntil(async () => (await bodyOf(app, id)) === text, 'the first text stored');
  return { app, id };
}

/** With the disk filled, types `keys` at the end of the visible note until its mark shows. */
async function typeOnFullDisk(app, home, keys) {
  const free = await fillDisk(home);
  // The caret to the end, then the text: keys sent with a modifier released in the same call
  // would be typed with it still held.
  await typeInEditor(app, `${CONTROL}${END}${RELEASE}`);
  await typeInEditor(app, keys);
  await waitUntil(
    async () => (await app.session.execute(`return document.querySelector('${MARK}') !== null`)) || null,
    `the mark of a text not stored`,
  ).catch(async (err) => {
    const text = await app.session.execute("return document.querySelector('.panelCell[data-panel-visible] .cm-content')?.textContent ?? null");
    throw new Error(`${err.message}; the editor shows ${JSON.stringify(text)}`);
  });
  return free;
}

describe('closing the main window over a text the disk refused', { skip }, () => {
  test('asks at every close, keeps or copies the text, and closes once the text is stored', async () => {
    const { home, remove } = homeOnSmallDisk();
    const { app, id } = await startWithNote(home, `Shopping list${ENTER}eggs`, 'Shopping list\neggs');
    try {
      const mainX = app.xWindow('Kelpa').id;
      let free = await typeOnFullDisk(app, home, ', milk');

      // The window manager's close: the question, in Russian, on the choice that keeps the text.
      altF4(mainX);
      let shown = await question(app, 'window');
      assert.deepEqual(
        { title: shown.title, notes: shown.notes, focused: shown.focused, buttons: shown.buttons },
        { title: TEXTS.ru.title, notes: ['Shopping list'], focused: 'keep', buttons: [TEXTS.ru.keep, TEXTS.ru.copy, TEXTS.ru.discard] },
      );
      assert.match(shown.body, TEXTS.ru.reason);
      await shoot(app, 'unstored-close-ru-light');
      // Escape keeps the window, the text and its mark.
      xdotool('key', 'Escape');
      await noQuestion(app);
      assert.ok((await labels(app)).includes('main'));
      assert.notEqual(await app.session.execute(`return document.querySelector('${MARK}')`), null);

      // A second close (the title bar's ×) is no consent: it asks again. The text can be copied.
      await app.session.clickOn('.titleBarCloseButton');
      shown = await question(app, 'window');
      assert.equal(shown.focused, 'keep');
      await answer(app, 'copy');
      let copied = null;
      await waitUntil(() => (copied = clipboard()) === 'Shopping list\neggs, milk', 'the text on the clipboard').catch((err) => {
        throw new Error(`${err.message}; it holds ${JSON.stringify(copied)}`);
      });
      await answer(app, 'keep');
      assert.ok((await labels(app)).includes('main'));

      // Room again: the text is stored and the mark goes. Then the disk fills once more.
      free();
      await waitUntil(async () => (await bodyOf(app, id)) === 'Shopping list\neggs, milk', 'the text stored by a retry');
      await app.session.waitFor(`return document.querySelector('${MARK}') === null`);
      free = await typeOnFullDisk(app, home, ', bread');

      // One close after a recovered run asks too; storing the text while asked lets it go on.
      altF4(mainX);
      await question(app, 'window');
      free();
      await waitUntil(() => app.programEnded(), 'the program to end once the text was stored');
    } finally {
      await app.stop();
    }
    try {
      assert.equal(storedBody(home, id), 'Shopping list\neggs, milk, bread');
    } finally {
      remove();
    }
  });
});

describe('closing with the tray on over a text the disk refused', { skip }, () => {
  test('hides the window with the text kept; the tray Quit shows it and asks, each time', async () => {
    const { home, remove } = homeOnSmallDisk();
    const { app, id } = await startWithNote(home, `Packing${ENTER}socks`, 'Packing\nsocks');
    try {
      await app.session.execute("localStorage.setItem('kelpa:tray-enabled', 'true')");
      const mainX = app.xWindow('Kelpa').id;
      await typeOnFullDisk(app, home, ', hat');

      // With the tray on a close hides the window: no question, the text and its mark stay in the page.
      altF4(mainX);
      await waitUntil(() => visibleMain() === null, 'the main window hidden');
      assert.equal(await app.session.execute('return document.querySelector("[data-unstored-question]")'), null);
      assert.notEqual(await app.session.execute(`return document.querySelector('${MARK}')`), null);
      assert.equal(app.programEnded(), false);

      // The tray's Quit brings the window up with the question; keeping it leaves the window shown.
      const icon = await waitUntil(() => trayObject(app.programPid()), 'the tray icon on the bus');
      clickTrayItem(icon, /^(Выход|Quit)$/);
      const shown = await question(app, 'window');
      assert.deepEqual([shown.notes, shown.focused], [['Packing'], 'keep']);
      await waitUntil(() => visibleMain() !== null, 'the main window shown for the question');
      await answer(app, 'keep');
      assert.equal(app.programEnded(), false);

      // Quit again asks again; losing the text, knowingly, ends the program.
      clickTrayItem(icon, /^(Выход|Quit)$/);
      await question(app, 'window');
      await answer(app, 'discard');
      await waitUntil(() => app.programEnded(), 'the program to end');
    } finally {
      await app.stop();
    }
    try {
      assert.equal(storedBody(home, id), 'Packing\nsocks');
    } finally {
      remove();
    }
  });
});

/** Turns "Separate windows" on and loads the main page again. */
async function withSeparateWindows(app) {
  await app.waitForBoot();
  await app.session.execute("localStorage.setItem('kelpa:windows-enabled', 'true')");
  await app.session.navigate('kelpa://localhost/index.html');
  await app.waitForBoot();
}

/**
 * A new note "Letter" with its first text stored, opened in its own window, where `typed` is added
 * on a full disk until its mark shows. The session is left on that window; answers the note's id,
 * the window's handle and X window, and the function that frees the disk.
 */
async function letterInItsWindowOnFullDisk(app, home, typed) {
  await newNote(app, `Letter${ENTER}Dear Anna`);
  await waitForText(app, 'Letter\nDear Anna', 'the letter');
  const id = await app.session.execute(visiblePanelId);
  await waitUntil(async () => (await bodyOf(app, id)) === 'Letter\nDear Anna', 'the letter stored');
  const before = await app.session.windowHandles();
  await app.session.clickOn(`[data-editor-panel="${id}"] [data-testid=panel-action-openInWindow]`);
  const window = await waitUntil(async () => (await app.session.windowHandles()).find((h) => !before.includes(h)), 'the letter window');
  await app.session.switchTo(window);
  await app.waitForBoot();
  await app.session.waitFor("return document.querySelector('.cm-content')?.textContent.startsWith('Letter')");
  const windowX = await waitUntil(() => searchWindows(['--onlyvisible', '--name', '^Kelpa — Letter$']).at(-1), 'the X window of the letter');
  await activate(windowX);
  const free = await fillDisk(home);
  const editor = await app.session.find('.cm-content');
  await app.session.sendKeys(editor, `${CONTROL}${END}${RELEASE}`);
  await app.session.sendKeys(editor, typed);
  await app.session.waitFor(`return document.querySelector('${MARK}') !== null`);
  return { id, window, windowX, free };
}

describe("closing a note's own window over a text the disk refused", { skip }, () => {
  test('asks in that window at its own close and at the main window exit, which stops when kept; losing the text closes it', async () => {
    const { home, remove } = homeOnSmallDisk();
    const app = await App.start({ home, env: SCREENSHOT_ENV });
    let letter = null;
    try {
      await withSeparateWindows(app);
      const mainX = app.xWindow('Kelpa').id;
      const main = await app.session.windowHandle();
      const { id, windowX, free } = await letterInItsWindowOnFullDisk(app, home, ', thank you');
      letter = id;

      // Its own close (Alt+F4) asks in it; kept.
      altF4(windowX);
      let shown = await question(app, 'window');
      assert.deepEqual([shown.notes, shown.focused], [['Letter'], 'keep']);
      xdotool('key', 'Escape');
      await noQuestion(app);

      // The main window's exit asks in the note window too, which keeps its window: the exit stops
      // there, and the main window stays as well.
      altF4(mainX);
      shown = await question(app, 'window');
      assert.deepEqual(shown.notes, ['Letter']);
      await answer(app, 'keep');
      assert.deepEqual((await labels(app)).sort(), ['main', `note-${letter}`]);
      assert.equal(await app.session.execute("return document.querySelector('.cm-content').textContent"), 'LetterDear Anna, thank you');

      // A close asked for by the program (as the main window's exit does) asks again; losing the
      // text closes the window.
      assert.deepEqual(await app.invoke('window.close', { label: `note-${letter}` }), { ok: true, value: null });
      await question(app, 'window');
      await app.session.clickOn('[data-unstored-answer=discard]');
      await app.session.switchTo(main);
      await waitUntil(async () => !(await labels(app)).includes(`note-${letter}`), 'the note window closed');
      free();
    } finally {
      await app.stop();
    }
    try {
      assert.equal(storedBody(home, letter), 'Letter\nDear Anna');
    } finally {
      remove();
    }
  });
});

describe("closing a note's panel over a text the disk refused", { skip }, () => {
  test('asks, keeps the panel with its mark, and closes it once the text is stored', async () => {
    const { home, remove } = homeOnSmallDisk();
    const { app, id } = await startWithNote(home, `Plan${ENTER}Monday`, 'Plan\nMonday');
    try {
      const free = await typeOnFullDisk(app, home, ', Tuesday');
      const close = `.panelCell[data-panel-visible] [data-editor-panel="${id}"] [data-testid=panel-action-close]`;

      await app.session.clickOn(close);
      let shown = await question(app, 'panel');
      assert.deepEqual([shown.title, shown.notes, shown.focused], [TEXTS.ru.title, ['Plan'], 'keep']);
      xdotool('key', 'Escape');
      await noQuestion(app);
      assert.equal(await app.session.execute(visiblePanelId), id);
      assert.notEqual(await app.session.execute(`return document.querySelector('${MARK}')`), null);

      // Looked at in both languages and themes, wide and narrow (the window's question there): every
      // choice on screen, the focus on keeping the text.
      const mainX = app.xWindow('Kelpa').id;
      for (const [width, language, scheme] of [
        [1100, 'en', 'dark'],
        [480, 'en', 'dark'],
        [480, 'ru', 'light'],
      ]) {
        xdotool('windowsize', mainX, width, 720);
        await app.session.waitFor('return Math.abs(window.innerWidth - arguments[0]) < 40', { args: [width] });
        await setLook(app, language, scheme);
        await app.session.clickOn(width > 600 ? close : '.titleBarCloseButton');
        shown = await question(app, width > 600 ? 'panel' : 'window');
        // Stacked on a narrow window (the action on top, "keep" at the bottom) or in a row, the
        // buttons come in the order the keyboard goes through them: keep, copy, lose.
        const order = [TEXTS[language].keep, TEXTS[language].copy, TEXTS[language].discard];
        assert.deepEqual([shown.title, shown.buttons, shown.focused, shown.allInView], [TEXTS[language].title, order, 'keep', true]);
        assert.match(shown.body, TEXTS[language].reason);
        await shoot(app, `unstored-close-${language}-${scheme}-${width}`);
        await answer(app, 'keep');
      }
      xdotool('windowsize', mainX, 1100, 720);
      await app.session.waitFor('return window.innerWidth > 1000');
      await app.session.clickOn(close);
      await question(app, 'panel');

      // Room again while asked: the question goes, the panel closes, the text is in.
      free();
      await noQuestion(app);
      await app.session.waitFor(`return document.querySelector('[data-editor-panel="${id}"]') === null`);
      assert.equal(await bodyOf(app, id), 'Plan\nMonday, Tuesday');
    } finally {
      await app.stop();
      remove();
    }
  });
});

/** A new drawing with a rectangle not saved, in the active panel; answers its panel's selector. */
async function newDirtyDrawing(app) {
  await app.session.clickOn('[data-nav-item=drawings]');
  await app.session.clickOn('[data-testid=new-drawing]');
  const id = await app.session.waitFor(
    "const p = document.querySelector('[data-drawing-panel][data-drawing-mode=edit]'); return p ? p.getAttribute('data-drawing-panel') : null",
  );
  const panel = `[data-drawing-panel="${id}"]`;
  await app.session.clickOn(`${panel} [data-drawing-tool="rect"] button`);
  const box = await app.session.waitFor(
    `const svg = document.querySelector('${panel} svg[data-tool]');
     if (!svg) return null;
     const r = svg.getBoundingClientRect();
     return r.width > 0 ? { x: r.left, y: r.top, w: r.width, h: r.height } : null;`,
  );
  const at = (fx, fy) => ({ type: 'pointerMove', origin: 'viewport', x: Math.round(box.x + box.w * fx), y: Math.round(box.y + box.h * fy), duration: 60 });
  await app.session.cmd('POST', '/actions', {
    actions: [
      {
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [at(0.2, 0.2), { type: 'pointerDown', button: 0 }, at(0.3, 0.3), at(0.45, 0.4), at(0.6, 0.5), { type: 'pointerUp', button: 0 }],
      },
    ],
  });
  await app.session.waitFor(`return document.querySelector('${panel}[data-drawing-dirty="true"]')`);
  return panel;
}

const DRAWINGS_EXIT = '[data-drawing-close-dialog=exit]';

describe('an exit over a text the disk refused and an unsaved drawing', { skip }, () => {
  test('losing the text, then cancelling at the drawings, keeps the text marked and written again', async () => {
    const { home, remove } = homeOnSmallDisk();
    const app = await App.start({ home, env: SCREENSHOT_ENV });
    let id = null;
    try {
      await app.waitForBoot();
      const mainX = app.xWindow('Kelpa').id;
      xdotool('windowsize', mainX, 1400, 800);
      await app.session.waitFor('return window.innerWidth > 1300');
      // The drawing in one panel, the note in another beside it.
      const drawing = await newDirtyDrawing(app);
      await app.session.clickOn(`${drawing} [data-testid=panel-action-split]`);
      await app.session.clickOn('[data-nav-item=notes]');
      await newNote(app, `Recipe${ENTER}flour`);
      await waitForText(app, 'Recipe\nflour', 'the note');
      id = await app.session.execute(visiblePanelId);
      await waitUntil(async () => (await bodyOf(app, id)) === 'Recipe\nflour', 'the first text stored');
      assert.notEqual(await app.session.execute('return document.querySelector(arguments[0])', drawing), null, 'the drawing beside the note');
      let free = await typeOnFullDisk(app, home, ', eggs');

      // Alt+F4: the text's question first; losing the text leads to the drawings' question.
      altF4(mainX);
      await question(app, 'window');
      await answer(app, 'discard');
      await app.session.waitFor(`return document.querySelector('${DRAWINGS_EXIT}') !== null`);
      await shoot(app, 'unstored-close-then-drawings-ru');
      // Cancel there: the exit does not happen, and nothing of it was acted on.
      await app.session.clickOn('[data-drawing-close-answer=cancel]');
      await app.session.waitFor(`return document.querySelector('${DRAWINGS_EXIT}') === null`);
      assert.ok((await labels(app)).includes('main'));
      assert.equal(await app.session.execute(`return document.querySelector('${drawing}')?.dataset.drawingDirty ?? null`), 'true');
      assert.notEqual(await app.session.execute(`return document.querySelector('${MARK}')`), null, 'the text is still marked as not saved');
      assert.equal(await app.session.execute("return document.querySelector('.panelCell[data-panel-visible] .cm-content').textContent"), 'Recipeflour, eggs');

      // Room again: the retries store the text, and the mark goes.
      free();
      await waitUntil(async () => (await bodyOf(app, id)) === 'Recipe\nflour, eggs', 'the text stored once there is room');
      await app.session.waitFor(`return document.querySelector('${MARK}') === null`);

      // The same in English: a question that waits on a text goes by itself once the room comes
      // back (the text is written again every second meanwhile; its pace is the page tests'), and
      // the exit goes on to the drawings.
      await setLook(app, 'en', 'dark');
      free = await typeOnFullDisk(app, home, ', milk');
      altF4(mainX);
      const shown = await question(app, 'window');
      assert.deepEqual([shown.title, shown.notes], [TEXTS.en.title, ['Recipe']]);
      await shoot(app, 'unstored-close-then-drawings-en-dark');
      free();
      await noQuestion(app);
      await app.session.waitFor(`return document.querySelector('${DRAWINGS_EXIT}') !== null`);
      await shoot(app, 'unstored-close-drawings-en-dark');
      await app.session.clickOn('[data-drawing-close-answer=cancel]');
      await app.session.waitFor(`return document.querySelector('${DRAWINGS_EXIT}') === null`);
      assert.equal(await bodyOf(app, id), 'Recipe\nflour, eggs, milk');
      assert.equal(await app.session.execute(`return document.querySelector('${MARK}')`), null);
    } finally {
      await app.stop();
    }
    try {
      assert.equal(storedBody(home, id), 'Recipe\nflour, eggs, milk');
    } finally {
      remove();
    }
  });
});

const draftOf = (app, drawing) => path.join(app.home.appData, 'drawings', 'drafts', `${drawing}.json`);

describe('an exit with unsaved drawings here and a note window holding a text the disk refused', { skip }, () => {
  // "Discard all" in the main window, then the note window's answer: the drawings are let go only
  // when the exit goes on.
  for (const { choice, words, exits } of [
    { choice: 'keep', words: 'Оставить открытым', exits: false },
    { choice: 'discard', words: 'Закрыть и потерять текст', exits: true },
  ]) {
    test(`«Не сохранять всё», then «${words}» in the note window: the exit ${exits ? 'goes on and the drafts go' : 'stops and the drawing keeps its draft'}`, async () => {
      const { home, remove } = homeOnSmallDisk();
      const app = await App.start({ home, env: SCREENSHOT_ENV });
      let id = null;
      try {
        await withSeparateWindows(app);
        const main = await app.session.windowHandle();
        const mainX = app.xWindow('Kelpa').id;
        xdotool('windowsize', mainX, 1400, 800);
        await app.session.waitFor('return window.innerWidth > 1300');
        const drawingPanel = await newDirtyDrawing(app);
        const drawing = drawingPanel.match(/"(.*)"/)[1];
        await waitUntil(() => existsSync(draftOf(app, drawing)), 'the drawing draft written');
        await app.session.clickOn(`${drawingPanel} [data-testid=panel-action-split]`);
        await app.session.clickOn('[data-nav-item=notes]');
        const letter = await letterInItsWindowOnFullDisk(app, home, ', thank you');
        id = letter.id;
        const { window, free } = letter;

        // The main window's exit: its drawings' question, answered «Discard all»; then the note
        // window asks about its text.
        await app.session.switchTo(main);
        altF4(mainX);
        await app.session.waitFor(`return document.querySelector('${DRAWINGS_EXIT}') !== null`);
        await app.session.clickOn('[data-drawing-close-answer=discard-all]');
        await app.session.switchTo(window);
        await question(app, 'window');
        await answer(app, choice);
        if (exits) {
          await waitUntil(() => app.programEnded(), 'the program to end');
          assert.equal(existsSync(draftOf(app, drawing)), false, 'the drawing let go with its draft');
        } else {
          await app.session.switchTo(main);
          assert.deepEqual((await labels(app)).sort(), ['main', `note-${id}`]);
          assert.equal(await app.session.execute(`return document.querySelector('${drawingPanel}')?.dataset.drawingDirty ?? null`), 'true');
          assert.equal(existsSync(draftOf(app, drawing)), true, 'the unsaved drawing keeps its draft');
          free();
          await waitUntil(async () => (await bodyOf(app, id)) === 'Letter\nDear Anna, thank you', 'the text stored once there is room');
        }
      } finally {
        await app.stop();
      }
      try {
        assert.equal(storedBody(home, id), exits ? 'Letter\nDear Anna' : 'Letter\nDear Anna, thank you');
      } finally {
        remove();
      }
    });
  }
});
