// The zone in scroll mode, in the real program at 1100x720: a note open, "Open panel on the right"
// (the header's action, then its key Ctrl+\ pressed with xdotool) puts two panels into a zone
// narrower than both. The zone comes to rest on a panel's start (the snap its cells ask for), never between
// them: the first panel keeps its left edge (its title and its first buttons in sight). Looked at
// in both languages and themes (KELPA_SHOTS=<folder> keeps the screenshots).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { App, SCREENSHOT_ENV } from './lib/app.mjs';
import { ENTER, newNote, waitForText, xdotool } from './lib/editor.mjs';
import { setLook, shoot } from './lib/look.mjs';
import { waitUntil } from './lib/wait.mjs';

/** The zone's scroll and its panels' rectangles along it, relative to the zone's left edge. */
const zoneState = `
  const grid = document.querySelector('.zoneGrid');
  const box = grid.getBoundingClientRect();
  const cells = [...grid.querySelectorAll(':scope > .panelCell[data-panel-visible]')].map((cell) => {
    const r = cell.getBoundingClientRect();
    return { left: Math.round(r.left - box.left), right: Math.round(r.right - box.left) };
  }).sort((a, b) => a.left - b.left);
  return {
    inScroll: grid.hasAttribute('data-zone-in-scroll'),
    scrollLeft: Math.round(grid.scrollLeft),
    max: grid.scrollWidth - grid.clientWidth,
    width: grid.clientWidth,
    cells,
    title: document.querySelector('.panelCell[data-panel-visible] .cm-line')?.textContent ?? null,
  };`;

/** The zone's state once it stays the same over a few frames (its smooth scroll has ended). */
async function restingZone(app) {
  let last = null;
  let same = 0;
  await waitUntil(async () => {
    const now = JSON.stringify(await app.session.execute(zoneState));
    same = now === last ? same + 1 : 0;
    last = now;
    return same >= 3 || null;
  }, 'the zone at rest');
  return JSON.parse(last);
}

function assertRestsOnAPanelStart(state, what) {
  assert.ok(state.inScroll, `${what}: the zone scrolls (${JSON.stringify(state)})`);
  assert.equal(state.cells.length, 2, what);
  // A panel starts at the zone's left edge; none starts left of it.
  assert.ok(
    state.cells.some((cell) => Math.abs(cell.left) <= 1),
    `${what}: no panel starts at the zone's edge: ${JSON.stringify(state)}`,
  );
  assert.ok(
    state.cells.every((cell) => cell.left >= -1 || cell.right <= 1),
    `${what}: a panel is cut at its left: ${JSON.stringify(state)}`,
  );
}

describe('the zone in scroll mode at 1100x720', () => {
  test('two panels in a zone narrower than both rest on a panel start', async () => {
    const app = await App.start({ env: SCREENSHOT_ENV });
    try {
      await app.waitForBoot();
      const mainX = app.xWindow('Kelpa').id;
      xdotool('windowsize', mainX, 1100, 720);
      await app.session.waitFor('return Math.abs(window.innerWidth - 1100) < 4 && Math.abs(window.innerHeight - 720) < 40');
      await newNote(app, `Проект Альфа${ENTER}план`);
      await waitForText(app, 'Проект Альфа\nплан', 'the new note');
      const id = await app.session.execute(
        "return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel]').getAttribute('data-editor-panel')",
      );

      for (const [language, scheme, split] of [
        ['ru', 'light', 'the header'],
        ['en', 'dark', 'Ctrl+\\'],
      ]) {
        await setLook(app, language, scheme);
        if (split === 'the header') {
          await app.session.clickOn(`[data-editor-panel="${id}"] [data-testid=panel-action-split]`);
        } else {
          // The workspace's key, pressed as a user does, the caret in the note.
          await app.session.clickOn(`[data-editor-panel="${id}"] .cm-content`);
          xdotool('windowactivate', '--sync', mainX, 'key', '--clearmodifiers', 'ctrl+backslash');
        }
        await app.session.waitFor("return document.querySelectorAll('.zoneGrid > .panelCell[data-panel-visible]').length === 2");
        assertRestsOnAPanelStart(await restingZone(app), `${language} ${scheme}, ${split}`);
        await shoot(app, `zone-scroll-${language}-${scheme}`);
        // It stays there.
        assertRestsOnAPanelStart(await restingZone(app), `${language} ${scheme}, ${split}, later`);
        // Back to one panel: the new (empty) one closes.
        await app.session.execute("document.querySelector('[data-empty-panel] .panelHeader button:last-of-type').click()");
        await app.session.waitFor("return document.querySelectorAll('.zoneGrid > .panelCell[data-panel-visible]').length === 1");
      }
    } finally {
      await app.stop();
      app.cleanup();
    }
  });
});
