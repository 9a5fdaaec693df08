// A note whose text the disk refused, in the real program: the data folder is a small file system
// (tmpfs) filled while a note is open. The note's panel shows that its text is not stored, a
// close of its window asks first, and once space is freed the text is stored without a key and
// the mark goes: by the program's own retries, and at once when the window (the main one or the
// note's own) gains the focus. The mark is looked at in both languages, both themes, the default
// window and narrow ones: its words wherever the header has room for them, its glyph alone only
// where it has not, reached by Tab with its tooltip either way (KELPA_SHOTS=<folder> keeps the
// screenshots).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { App, SCREENSHOT_ENV } from './lib/app.mjs';
import { CONTROL, END, ENTER, RELEASE, newNote, typeInEditor, waitForText, xdotool } from './lib/editor.mjs';
import { recordNotices } from './lib/notices.mjs';
import { afterRender, waitUntil } from './lib/wait.mjs';
import { setLook, shoot } from './lib/look.mjs';
import { bodyOf, fillDisk, homeOnSmallDisk, noSmallDisk } from './lib/small_disk.mjs';
import { activeWindow } from './lib/xfocus.mjs';
import { searchWindows } from './lib/xsearch.mjs';

/** The wait of the program's retries once a run of failures is long (`retryDelayMs` in the pages). */
const LONGEST_RETRY_MS = 15_000;

const skip = noSmallDisk() ?? false;

const visiblePanelId = "return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel]')?.getAttribute('data-editor-panel') ?? null";
const MARK = '[data-testid=panel-unstored]';

/**
 * Follows, in the page of the current window, the failed writes of notes' texts (each is logged, or
 * reported once per run), the window's focus events, and
 * when the panel's mark came and went (page clock, ms).
 */
const followSaves = (app) =>
  app.session.execute(`
    if (window.__kelpaSaves) return;
    const saves = (window.__kelpaSaves = { failures: [], focuses: [], markShown: [], markGone: [] });
    const warn = console.warn.bind(console);
    console.warn = (...args) => {
      if (String(args[0]).startsWith('[notesStore] saving a note failed')) saves.failures.push(performance.now());
      warn(...args);
    };
    const error = console.error.bind(console);
    console.error = (...args) => {
      if (args[0] === '[notes] failed to save the note') saves.failures.push(performance.now());
      error(...args);
    };
    document.addEventListener('kelpa:event', (event) => {
      try {
        if (JSON.parse(event.detail).event === 'window:focus') saves.focuses.push(performance.now());
      } catch {}
    });
    let shown = document.querySelector('${MARK}') !== null;
    new MutationObserver(() => {
      const now = document.querySelector('${MARK}') !== null;
      if (now !== shown) (now ? saves.markShown : saves.markGone).push(performance.now());
      shown = now;
    }).observe(document.documentElement, { childList: true, subtree: true });`);

const saves = (app) => app.session.execute('return window.__kelpaSaves');

/** Waits until the page has dealt with at least `count` failed writes, and for one more than it had. */
async function failuresReach(app, count) {
  const before = (await saves(app)).failures.length;
  return waitUntil(async () => {
    const { failures } = await saves(app);
    return failures.length >= Math.max(count, before + 1) ? failures : null;
  }, `${count} failed writes`);
}

/** What the panel's mark says and where it is, once it shows (in the visible panel of the main window). */
async function markOf(app, scope = '.panelCell[data-panel-visible] ') {
  await app.session.waitFor(`return document.querySelector('${scope}${MARK}') !== null`);
  await afterRender(app);
  return app.session.execute(`
    const mark = document.querySelector('${scope}${MARK}');
    const header = mark.closest('header').getBoundingClientRect();
    const box = mark.getBoundingClientRect();
    const others = [...mark.closest('header').querySelectorAll('button')].map((b) => b.getBoundingClientRect());
    const overlaps = others.filter((b) => b.width > 0 && b.left < box.right && box.left < b.right && b.top < box.bottom && box.top < b.bottom).length;
    return {
      role: mark.getAttribute('role'),
      name: mark.getAttribute('aria-label'),
      tooltip: mark.getAttribute('data-tooltip'),
      words: mark.querySelector('.panelHeaderMarkWords')?.textContent ?? '',
      inside: box.left >= header.left && box.right <= header.right && box.top >= header.top && box.bottom <= header.bottom,
      overlaps,
      width: Math.round(box.width),
      step: Number(mark.closest('header').getAttribute('data-header-step')),
      wordsClipped: [...mark.querySelectorAll('.panelHeaderMarkWords')].some((w) => w.scrollWidth > w.clientWidth),
      // With its glyph alone, the room the row leaves it (its own and the spacer's) and the room
      // its words would take.
      room: Math.round(box.width + mark.closest('header').querySelector('.panelHeaderSpacer').getBoundingClientRect().width),
      wordsNeed: Math.round(mark.closest('header').querySelector('.panelHeaderMarkSizer')?.getBoundingClientRect().width ?? 0),
      focused: document.activeElement === mark,
      editorFocused: document.activeElement?.closest('.cm-content') != null,
    };`);
}

const key = (name) => execFileSync('xdotool', ['key', '--clearmodifiers', name]);

/** The focused element, marked so that a move of the focus shows. */
const FOCUSED = `
  const el = document.activeElement;
  if (el === null || el === document.body) return null;
  el.dataset.focusProbe ??= String(Math.random());
  const s = getComputedStyle(el);
  return {
    probe: el.dataset.focusProbe,
    name: el.getAttribute('aria-label') ?? el.textContent.trim(),
    mark: el.matches('${MARK}'),
    inHeader: el.closest('.panelCell[data-panel-visible] header') !== null,
    ring: s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) >= 1,
  };`;

/** Presses `name` and answers the control the focus moved to. */
async function press(app, name) {
  const before = await app.session.execute(FOCUSED);
  key(name);
  return app.session.waitFor(`const now = (() => { ${FOCUSED} })(); return now !== null && now.probe !== arguments[0] ? now : null;`, {
    args: [before?.probe ?? null],
  });
}

/** The tooltip shown, or null. */
const shownTip = "const tip = document.querySelector('.kelpaTooltip'); return tip && tip.style.visibility !== 'hidden' ? tip.textContent : null";

/**
 * From the editor, Shift+Tab goes back through the header's controls after the mark (in their own
 * order) to the mark, whose tooltip shows while it has the focus and goes at Escape and with the
 * focus; Tab goes on from it to the next control. Answers the controls passed on the way.
 */
async function walkToMark(app, language) {
  await app.session.execute("document.querySelector('.panelCell[data-panel-visible] .cm-content').focus()");
  await app.session.waitFor("return document.activeElement?.closest('.panelCell[data-panel-visible] .cm-content') != null");
  // The header's controls after the mark, as Tab reaches them.
  const after = await app.session.execute(`
    const mark = document.querySelector('.panelCell[data-panel-visible] ${MARK}');
    return [...mark.closest('header').querySelectorAll('button')]
      .filter((b) => !b.disabled && b.tabIndex >= 0 && b.getClientRects().length > 0 && (mark.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING))
      .map((b) => b.getAttribute('aria-label'));`);
  const passed = [];
  let stop = await press(app, 'shift+Tab');
  for (let i = 0; !stop.mark && i < 12; i += 1) {
    passed.push(stop);
    stop = await press(app, 'shift+Tab');
  }
  assert.equal(stop.mark, true, `Shift+Tab from the editor never reached the mark: ${JSON.stringify(passed)}`);
  assert.deepEqual(
    passed.map((p) => [p.name, p.inHeader]),
    [...after].reverse().map((name) => [name, true]),
  );
  assert.deepEqual([stop.name, stop.ring], [MARK_TEXTS[language].name, true]);
  assert.match(await app.session.waitFor(shownTip), MARK_TEXTS[language].hint);
  // Escape closes the tooltip and nothing else: the focus stays on the mark, the note open.
  key('Escape');
  await app.session.waitFor(`return (() => { ${shownTip} })() === null`);
  assert.deepEqual(await app.session.execute(`return [document.activeElement?.matches('${MARK}'), document.querySelector('.panelCell[data-panel-visible] [data-editor-panel]') !== null]`), [
    true,
    true,
  ]);
  // Tab goes on to the next control, the tooltip going with the focus; Shift+Tab comes back to it.
  if (after.length > 0) {
    assert.equal((await press(app, 'Tab')).name, after[0]);
    await app.session.waitFor(`return (() => { ${shownTip} })() === null`);
    assert.equal((await press(app, 'shift+Tab')).mark, true);
    assert.match(await app.session.waitFor(shownTip), MARK_TEXTS[language].hint);
  }
  return passed.map((p) => p.name);
}

const MARK_TEXTS = {
  ru: { name: 'Не сохранено', hint: /^Текст ещё не сохранён: записать его не удалось\. Kelpa сама пробует снова/ },
  en: { name: 'Not saved', hint: /^The text is not saved yet: writing it failed\. Kelpa keeps trying by itself/ },
};

describe('a note whose text the disk refused', { skip }, () => {
  test('shows so on its panel, in both languages and themes and when narrow, and is stored by the retries once there is room', async (t) => {
    const { home, remove } = homeOnSmallDisk();
    const app = await App.start({ home, env: SCREENSHOT_ENV });
    try {
      await app.waitForBoot();
      const { id: window, width, height } = app.xWindow('Kelpa');
      assert.deepEqual([width, height], [1100, 720], 'the default window');
      await app.session.waitFor("return document.querySelector('[data-testid=sidebar].sidebarDocked:not([data-icon-only])') !== null");
      await activate(window);
      await newNote(app, `Shopping list${ENTER}eggs`);
      await waitForText(app, 'Shopping list\neggs', 'the new note');
      const id = await app.session.execute(visiblePanelId);
      let first = null;
      await waitUntil(async () => (first = await bodyOf(app, id)) === 'Shopping list\neggs', 'the first text stored').catch(() =>
        assert.fail(`the note holds ${JSON.stringify(first)}`),
      );
      await followSaves(app);
      await recordNotices(app);

      const free = await fillDisk(home);
      await typeInEditor(app, `${END}, milk, bread`);
      await waitForText(app, 'Shopping list\neggs, milk, bread', 'the typed text');

      // Russian and the light theme by default; the default window with the sidebar open and one
      // panel shows the words. The mark came while typing went on: the editor kept the focus.
      let mark = await markOf(app);
      assert.deepEqual(
        { role: mark.role, name: mark.name, words: mark.words, inside: mark.inside, overlaps: mark.overlaps, clipped: mark.wordsClipped, editor: mark.editorFocused },
        { role: 'status', name: MARK_TEXTS.ru.name, words: MARK_TEXTS.ru.name, inside: true, overlaps: 0, clipped: false, editor: true },
      );
      assert.match(mark.tooltip, MARK_TEXTS.ru.hint);
      await shoot(app, 'unstored-ru-light');
      // Reached by the keys, with its tooltip.
      t.diagnostic(`Shift+Tab from the editor passed ${JSON.stringify(await walkToMark(app, 'ru'))} to the mark`);
      await shoot(app, 'unstored-ru-light-focus');
      key('Escape');
      await app.session.waitFor(`return (() => { ${shownTip} })() === null`);
      // Its tooltip says what it means.
      const at = await app.session.pointAt(`.panelCell[data-panel-visible] ${MARK}`);
      await app.session.cmd('POST', '/actions', {
        actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [{ type: 'pointerMove', x: at.x, y: at.y, origin: 'viewport' }] }],
      });
      await app.session.cmd('DELETE', '/actions');
      const tip = await app.session.waitFor(
        "const tip = document.querySelector('.kelpaTooltip'); return tip && tip.style.visibility !== 'hidden' && tip.textContent ? tip.textContent : null",
      );
      assert.match(tip, MARK_TEXTS.ru.hint);
      await shoot(app, 'unstored-ru-light-tooltip');
      await app.session.cmd('POST', '/actions', {
        actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [{ type: 'pointerMove', x: 700, y: 500, origin: 'viewport' }] }],
      });
      await app.session.cmd('DELETE', '/actions');

      // Every language and theme, in the default window and narrow ones: the mark stays inside the
      // header over no button, with its words whole wherever the row leaves them room (always in
      // the default window), its glyph alone only where it does not; named by its words either way.
      for (const [width, height] of [
        [1100, 720],
        [640, 700],
        [480, 700],
      ]) {
        xdotool('windowsize', window, width, height);
        await app.session.waitFor('return innerWidth === arguments[0] && innerHeight === arguments[1]', { args: [width, height] });
        for (const [language, scheme] of [
          ['en', 'dark'],
          ['en', 'light'],
          ['ru', 'dark'],
          ['ru', 'light'],
        ]) {
          await setLook(app, language, scheme);
          mark = await markOf(app);
          const words = mark.words !== '';
          t.diagnostic(`${width} px, ${language}: header step ${mark.step}, mark ${mark.width} px, words ${words} (need ${mark.wordsNeed} px, room ${mark.room} px)`);
          assert.deepEqual(
            [mark.name, mark.words, mark.inside, mark.overlaps, mark.wordsClipped],
            [MARK_TEXTS[language].name, words ? MARK_TEXTS[language].name : '', true, 0, false],
          );
          assert.match(mark.tooltip, MARK_TEXTS[language].hint);
          if (width === 1100) assert.ok(words, `the words show in the default window (${language})`);
          else if (!words) assert.ok(mark.wordsNeed > mark.room, `the glyph alone with room for the words: ${JSON.stringify(mark)}`);
          await shoot(app, `unstored-${language}-${scheme}-${width}`);
        }
        // The keys reach it there too, with its tooltip (in the last look, Russian and light).
        if (width !== 1100) {
          t.diagnostic(`${width} px: Shift+Tab from the editor passed ${JSON.stringify(await walkToMark(app, 'ru'))} to the mark`);
          await shoot(app, `unstored-ru-light-${width}-focus`);
          key('Escape');
          await app.session.waitFor(`return (() => { ${shownTip} })() === null`);
        }
      }
      xdotool('windowsize', window, 1100, 720);
      await app.session.waitFor('return innerWidth === 1100');

      // Truly narrow: with a second panel beside the note's and the "open in window" action in its
      // header, the row leaves the words no room even in the default window; the glyph alone is
      // named by them, and the keys reach it all the same.
      await app.session.execute(`
        localStorage.setItem('kelpa:windows-enabled', 'true');
        window.dispatchEvent(new StorageEvent('storage', { key: 'kelpa:windows-enabled', newValue: 'true', storageArea: localStorage }));`);
      await app.session.waitFor(`return document.querySelector('[data-editor-panel="${id}"] [data-testid=panel-action-openInWindow]') !== null`);
      // The keyboard walks are over: the focus goes back into the text, as a click there would put
      // it, and the header is drawn with its new action before the split is pressed.
      await app.session.execute("document.querySelector('.panelCell[data-panel-visible] .cm-content').focus()");
      await app.session.waitFor(`return document.activeElement?.closest('.cm-content') != null && (() => { ${shownTip} })() === null`);
      await afterRender(app);
      await app.session.clickOn(`[data-editor-panel="${id}"] [data-testid=panel-action-split]`);
      await app.session.waitFor("return document.querySelectorAll('.panelCell[data-panel-visible]').length === 2").catch(async (err) => {
        const seen = await app.session.execute(
          "return { dialog: document.querySelector('[role=dialog]')?.textContent ?? null, focus: document.activeElement?.outerHTML.slice(0, 120) ?? null, panels: document.querySelectorAll('.panelCell').length, width: innerWidth }",
        );
        await shoot(app, 'unstored-split-failed');
        throw new Error(`${err.message}; the page: ${JSON.stringify(seen)}`);
      });
      // The pointer rests where no tooltip is (the window's foot, under the sidebar).
      await app.session.cmd('POST', '/actions', {
        actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [{ type: 'pointerMove', x: 20, y: 600, origin: 'viewport' }] }],
      });
      await app.session.cmd('DELETE', '/actions');
      for (const [language, scheme] of [
        ['en', 'dark'],
        ['en', 'light'],
        ['ru', 'dark'],
        ['ru', 'light'],
      ]) {
        await setLook(app, language, scheme);
        mark = await markOf(app);
        t.diagnostic(`two panels, ${language}: header step ${mark.step}, mark ${mark.width} px (words need ${mark.wordsNeed} px, room ${mark.room} px)`);
        assert.deepEqual([mark.name, mark.words, mark.inside, mark.overlaps], [MARK_TEXTS[language].name, '', true, 0]);
        assert.match(mark.tooltip, MARK_TEXTS[language].hint);
        assert.ok(mark.wordsNeed > mark.room, `the glyph alone with room for the words: ${JSON.stringify(mark)}`);
        await shoot(app, `unstored-${language}-${scheme}-two-panels`);
      }
      t.diagnostic(`two panels: Shift+Tab from the editor passed ${JSON.stringify(await walkToMark(app, 'ru'))} to the mark`);
      await shoot(app, 'unstored-ru-light-two-panels-focus');
      key('Escape');
      await app.session.waitFor(`return (() => { ${shownTip} })() === null`);

      // The program kept trying meanwhile, the disk still full; the card keeps the stored text.
      await failuresReach(app, 3);
      assert.equal(await bodyOf(app, id), 'Shopping list\neggs');
      const card = `(document.querySelector('[data-note-card="${id}"]')?.textContent ?? '')`;
      assert.doesNotMatch(await app.session.execute(`return ${card}`), /milk/);

      // Room again: no key, no focus; the next retry stores the text and the mark goes.
      free();
      await waitUntil(async () => (await bodyOf(app, id)) === 'Shopping list\neggs, milk, bread', 'the text stored by a retry');
      await app.session.waitFor(`return document.querySelector('${MARK}') === null`);
      await app.session.waitFor(`return ${card}.includes('milk')`);
      const seen = await saves(app);
      t.diagnostic(`failed writes before there was room: ${seen.failures.length}`);
      assert.equal(seen.markGone.length, 1);
      // One notice for the whole run of failures, naming the disk.
      const notices = (await app.session.execute('return window.__kelpaNotices')).filter((n) => /Не удалось сохранить заметку|Could not save the note/.test(n.title));
      assert.equal(notices.length, 1, JSON.stringify(notices));
      assert.match(notices[0].message, /перестали принимать запись|stopped taking writes/);
    } finally {
      await app.stop();
      remove();
    }
  });
});

/** Makes the X window `xid` the active one, with the keyboard. */
async function activate(xid) {
  xdotool('windowactivate', '--sync', xid);
  await waitUntil(() => activeWindow() === String(xid), `window ${xid} active`);
}

/**
 * With the disk still full, waits for a failed write of the page's text that starts a wait of the
 * longest retry, frees the disk and activates the window `xid`: the text is stored at once, long
 * before the retry was due. Answers how long after the focus it was stored (ms).
 */
async function storedByFocus(app, free, xid, id, text) {
  const failures = await failuresReach(app, 5);
  free();
  await activate(xid);
  await waitUntil(async () => (await bodyOf(app, id)) === text, 'the text stored on the focus');
  await app.session.waitFor(`return document.querySelector('${MARK}') === null`);
  const seen = await saves(app);
  const due = failures.at(-1) + LONGEST_RETRY_MS;
  const gone = seen.markGone.at(-1);
  const focused = seen.focuses.filter((at) => at > failures.at(-1));
  assert.ok(focused.length > 0, 'the page heard its window gain the focus');
  assert.ok(gone < due, `stored ${Math.round(due - gone)} ms before the retry was due`);
  return Math.round(gone - focused[0]);
}

describe('a note whose text the disk refused, when its window gains the focus', { skip }, () => {
  test('is stored at once, in its own window and in the main one; its window asks before it closes until then', async (t) => {
    const { home, remove } = homeOnSmallDisk();
    const app = await App.start({ home, env: SCREENSHOT_ENV });
    try {
      await app.waitForBoot();
      await app.session.execute("localStorage.setItem('kelpa:windows-enabled', 'true')");
      await app.session.navigate('kelpa://localhost/index.html');
      await app.waitForBoot();
      const main = await app.session.windowHandle();
      const mainX = app.xWindow('Kelpa').id;
      xdotool('windowsize', mainX, 1400, 900);
      await app.session.waitFor('return window.innerWidth >= 1300');
      await newNote(app, `Letter${ENTER}Dear Anna`);
      await waitForText(app, 'Letter\nDear Anna', 'the letter');
      const letter = await app.session.execute(visiblePanelId);
      await waitUntil(async () => (await bodyOf(app, letter)) === 'Letter\nDear Anna', 'the letter stored');
      await newNote(app, `Plan${ENTER}Monday`);
      await waitForText(app, 'Plan\nMonday', 'the plan');
      const plan = await app.session.execute(visiblePanelId);
      await waitUntil(async () => (await bodyOf(app, plan)) === 'Plan\nMonday', 'the plan stored');

      // The letter in its own window.
      const before = await app.session.windowHandles();
      await app.session.clickOn(`[data-note-card="${letter}"]`);
      await app.session.waitFor(`return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel="${letter}"]') !== null`);
      await app.session.clickOn(`[data-editor-panel="${letter}"] [data-testid=panel-action-openInWindow]`);
      const window = await waitUntil(async () => (await app.session.windowHandles()).find((h) => !before.includes(h)), 'the letter window');
      await app.session.clickOn(`[data-note-card="${plan}"]`);
      await app.session.waitFor(`return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel="${plan}"]') !== null`);
      await followSaves(app);
      await app.session.switchTo(window);
      await app.waitForBoot();
      await app.session.waitFor("return document.querySelector('.cm-content')?.textContent.startsWith('Letter')");
      await followSaves(app);
      const windowX = await waitUntil(() => searchWindows(['--onlyvisible', '--name', '^Kelpa — Letter$']).at(-1), 'the X window of the letter');
      await activate(windowX);

      // The disk fills while the letter is typed in its window.
      let free = await fillDisk(home);
      const editor = await app.session.find('.cm-content');
      await app.session.sendKeys(editor, `${CONTROL}${END}${RELEASE}`);
      await app.session.sendKeys(editor, ', thank you');
      const mark = await markOf(app, '');
      assert.deepEqual([mark.name, mark.inside, mark.overlaps], [MARK_TEXTS.ru.name, true, 0]);
      await shoot(app, `unstored-window-ru-light-step${mark.step}`);

      // Closing the window while its text is not stored asks first; kept open, the window, the text
      // and the mark stay.
      await app.session.switchTo(main);
      assert.deepEqual(await app.invoke('window.close', { label: `note-${letter}` }), { ok: true, value: null });
      await app.session.switchTo(window);
      await app.session.waitFor("return document.activeElement?.getAttribute('data-unstored-answer') === 'keep'");
      await app.session.clickOn('[data-unstored-answer=keep]');
      await app.session.waitFor('return document.querySelector("[data-unstored-question]") === null');
      assert.ok((await app.session.windowHandles()).includes(window));
      assert.equal(await app.session.execute("return document.querySelector('.cm-content').textContent"), 'LetterDear Anna, thank you');
      assert.notEqual(await app.session.execute(`return document.querySelector('${MARK}')`), null);

      // The main window has the focus while the retries fail; the letter's window takes it back once there is room.
      await activate(mainX);
      const inWindow = await storedByFocus(app, free, windowX, letter, 'Letter\nDear Anna, thank you');
      t.diagnostic(`the note window's text was stored ${inWindow} ms after its window gained the focus`);

      // Now the main window: the disk fills again while the plan is typed there.
      await app.session.switchTo(main);
      await activate(mainX);
      free = await fillDisk(home);
      await typeInEditor(app, `${CONTROL}${END}${RELEASE}`);
      await typeInEditor(app, ', Tuesday');
      await markOf(app);
      await activate(windowX);
      const inMain = await storedByFocus(app, free, mainX, plan, 'Plan\nMonday, Tuesday');
      t.diagnostic(`the main window's text was stored ${inMain} ms after the window gained the focus`);

      // Stored: the letter's window closes on request.
      assert.deepEqual(await app.invoke('window.close', { label: `note-${letter}` }), { ok: true, value: null });
      await waitUntil(async () => !(await app.session.windowHandles()).includes(window), 'the letter window to close');
    } finally {
      await app.stop();
      remove();
    }
  });
});
