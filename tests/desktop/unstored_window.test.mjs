// "Open in window" over a text the disk refused, in the real program: the data folder is a small
// file system (tmpfs) filled while a note is typed. The note does not go to a window (which would
// read the text last stored): no window opens, a notice says why, and the note stays in its panel
// with its text and its "Not saved" mark, written again by itself. Once the text is stored, the
// same action opens the window with it. The notice is looked at in both languages and themes, wide
// and narrow (KELPA_SHOTS=<folder> keeps the screenshots).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { App, SCREENSHOT_ENV } from './lib/app.mjs';
import { CONTROL, END, ENTER, RELEASE, newNote, typeInEditor, waitForText, xdotool } from './lib/editor.mjs';
import { setLook, shoot } from './lib/look.mjs';
import { bodyOf, fillDisk, homeOnSmallDisk, noSmallDisk, storedBody } from './lib/small_disk.mjs';
import { waitUntil } from './lib/wait.mjs';
import { labels } from './lib/windows.mjs';

const skip = noSmallDisk() ?? false;

const MARK = '[data-testid=panel-unstored]';
const visiblePanelId = "return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel]')?.getAttribute('data-editor-panel') ?? null";

const NOTICE = {
  ru: 'Не открыта в окне: текст заметки не сохранён, поэтому она остаётся во вкладке',
  en: "Not opened in a window: the note's text is not saved, so it stays in its tab",
};

/** The texts of the notices shown. */
const notices = (app) => app.session.execute("return [...document.querySelectorAll('.mantine-Notification-root')].map((n) => n.textContent)");

/** Clicks the visible panel's "Open in window", from the header's overflow menu when it is folded there. */
async function openInWindow(app) {
  await app.session.waitFor(
    `const panel = document.querySelector('.panelCell[data-panel-visible]');
     if (!panel) return false;
     const direct = panel.querySelector('[data-testid=panel-action-openInWindow]');
     if (direct) { direct.click(); return true; }
     const item = [...document.querySelectorAll('[role=menuitem]')].find((i) => /^(Открыть в окне|Open in window)$/.test(i.textContent.trim()));
     if (item) { item.click(); return true; }
     panel.querySelector('[data-testid=panel-overflow]')?.click();
     return false;`,
    { intervalMs: 400 },
  );
}

describe('"Open in window" over a text the disk refused', { skip }, () => {
  test('keeps the note in its panel and says why; opens the window once the text is stored', async () => {
    const { home, remove } = homeOnSmallDisk();
    const app = await App.start({ home, env: SCREENSHOT_ENV });
    let id = null;
    try {
      await app.waitForBoot();
      await app.session.execute("localStorage.setItem('kelpa:windows-enabled', 'true')");
      await app.session.navigate('kelpa://localhost/index.html');
      await app.waitForBoot();
      await newNote(app, `Trip${ENTER}tickets`);
      await waitForText(app, 'Trip\ntickets', 'the new note');
      id = await app.session.execute(visiblePanelId);
      await waitUntil(async () => (await bodyOf(app, id)) === 'Trip\ntickets', 'the first text stored');

      const free = await fillDisk(home);
      await typeInEditor(app, `${CONTROL}${END}${RELEASE}`);
      await typeInEditor(app, ', passport');
      await app.session.waitFor(`return document.querySelector('${MARK}') !== null`);

      const mainX = app.xWindow('Kelpa').id;
      for (const [language, scheme, width] of [
        ['ru', 'light', 1100],
        ['en', 'dark', 1100],
        ['en', 'light', 480],
        ['ru', 'dark', 480],
      ]) {
        xdotool('windowsize', mainX, width, 720);
        await app.session.waitFor('return Math.abs(window.innerWidth - arguments[0]) < 40', { args: [width] });
        await setLook(app, language, scheme);
        await app.session.execute("document.querySelectorAll('.mantine-Notification-root button').forEach((b) => b.click())");
        await openInWindow(app);
        let shown = [];
        await waitUntil(async () => (shown = await notices(app)).some((text) => text.includes(NOTICE[language])) || null, 'the notice').catch(
          (err) => {
            throw new Error(`${err.message}; the notices: ${JSON.stringify(shown)}`);
          },
        );
        await shoot(app, `unstored-window-${language}-${scheme}-${width}`);
        // No window was made for the note; it stays in its panel with its text and its mark.
        assert.ok(!(await labels(app)).includes(`note-${id}`), JSON.stringify(await labels(app)));
        assert.equal(await app.session.execute(visiblePanelId), id);
        await waitForText(app, 'Trip\ntickets, passport', 'the text kept in the panel');
        assert.notEqual(await app.session.execute(`return document.querySelector('${MARK}')`), null);
      }

      // Room again: the text is stored by a retry, the mark goes, and the window opens with it.
      free();
      await waitUntil(async () => (await bodyOf(app, id)) === 'Trip\ntickets, passport', 'the text stored by a retry');
      await app.session.waitFor(`return document.querySelector('${MARK}') === null`);
      await openInWindow(app);
      await waitUntil(async () => (await labels(app)).includes(`note-${id}`) || null, 'the note window');
      await app.session.waitFor(`return document.querySelector('.panelCell [data-editor-panel="${id}"]') === null`);
    } finally {
      await app.stop();
    }
    try {
      assert.equal(storedBody(home, id), 'Trip\ntickets, passport');
    } finally {
      remove();
    }
  });
});
