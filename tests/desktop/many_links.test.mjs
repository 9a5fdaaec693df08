// A pasted note of many wiki links is stored whole; the program is killed (kill -9) as soon as
// the text is, and after a restart the note holds the whole text and its link rows are written. The longest gap between two frames of the window
// while the paste is saved, and while the reopened note opens, is written to the test log.
// KELPA_MANY_LINKS sets another number of links.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { App, makeHome } from './lib/app.mjs';
import { clipboardHolding } from './lib/clipboard.mjs';
import { select } from './lib/sql.mjs';
import { waitUntil } from './lib/wait.mjs';

const CONTROL = '\uE009';
const END = '\uE010';
const RELEASE = '\uE000';
const LINKS = Number(process.env['KELPA_MANY_LINKS'] ?? 80_000);

const pasted = ['Links', ...Array.from({ length: LINKS }, (_, i) => `[[Target ${i}]]`)].join('\n');

const shownLines = `
  const lines = document.querySelectorAll('.panelCell[data-panel-visible] .cm-content .cm-line');
  return [...lines].map((line) => line.textContent);`;

// From now on, the longest gap between two frames of the app's window.
const watchFrames = (app) =>
  app.session.execute(`
    const frames = { longest: 0, last: performance.now() };
    window.__frameGaps = frames;
    const tick = (now) => { frames.longest = Math.max(frames.longest, now - frames.last); frames.last = now; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);`);
const longestFrameGap = async (app) => Math.round(await app.session.execute('return window.__frameGaps.longest'));

const liveNotes = (app) => select(app, "SELECT id, length(body) AS length FROM entities WHERE kind = 'note' AND is_deleted = 0");

describe('a note of many links', () => {
  test(`a paste of ${LINKS} wiki links is stored whole and reopened whole after kill -9`, async (t) => {
    const home = makeHome();
    const first = await App.start({ home });
    let clipboard = null;
    let id;
    try {
      await first.waitForBoot();
      await first.session.clickOn('[data-testid=new-note]');
      await first.session.waitFor(
        `return document.activeElement?.classList.contains('cm-content') && document.activeElement.closest('.panelCell[data-panel-visible]') !== null`,
      );
      const editor = await first.session.find('.panelCell[data-panel-visible] .cm-content');
      clipboard = await clipboardHolding(pasted);
      // Every frame from here on: the longest gap between two of them.
      await watchFrames(first);
      const started = Date.now();
      const longestGap = () => longestFrameGap(first);
      await first.session.sendKeys(editor, `${CONTROL}v${RELEASE}`);
      const saved = await waitUntil(async () => {
        const notes = await liveNotes(first);
        return notes.length === 1 && notes[0].length === pasted.length + 1 ? notes[0] : null;
      }, 'the whole pasted text in the database');
      id = saved.id;
      const [stored] = await select(first, 'SELECT body = ? AS same FROM entities WHERE id = ?', [`${pasted}\n`, id]);
      assert.equal(stored.same, 1, 'the stored body is the pasted text and the new note\'s line feed');
      t.diagnostic(`the text stored after ${Date.now() - started} ms; longest frame gap so far: ${await longestGap()} ms`);

      // The program ends as soon as the text is stored, most likely before its link rows follow.
      const [rows] = await select(first, 'SELECT count(*) AS n FROM note_links WHERE source_note_id = ?', [id]);
      t.diagnostic(`${rows.n} of its ${LINKS} link rows stored when the program was killed`);
      process.kill(first.programPid(), 'SIGKILL');
    } finally {
      clipboard?.kill();
      await first.stop();
    }

    const again = await App.start({ home });
    try {
      await again.waitForBoot();
      const [stored] = await select(again, 'SELECT body = ? AS same FROM entities WHERE id = ?', [`${pasted}\n`, id]);
      assert.equal(stored?.same, 1, 'the body after the restart');
      // The start writes the link rows the killed program left unwritten.
      await waitUntil(
        async () => (await select(again, 'SELECT count(*) AS n FROM note_links WHERE source_note_id = ?', [id]))[0].n === LINKS,
        'the link rows of the note after the restart',
      );
      await again.session.clickOn('[data-nav-item=notes]');
      const card = await waitUntil(() => again.session.find(`[data-note-card="${id}"]`).catch(() => null), 'the note in the list');
      await watchFrames(again);
      const opened = Date.now();
      await again.session.click(card);
      await waitUntil(
        () => again.session.execute(`return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel="${id}"]') !== null`),
        'the reopened note',
      );
      await waitUntil(async () => (await again.session.execute(shownLines))[0] === 'Links', 'the first line of the reopened note');
      // The editor draws the lines in view: at the end of the text, its last link.
      const editor = await again.session.find('.panelCell[data-panel-visible] .cm-content');
      await again.session.sendKeys(editor, `${CONTROL}${END}${RELEASE}`);
      let shown = [];
      await waitUntil(async () => (shown = await again.session.execute(shownLines)).includes(`[[Target ${LINKS - 1}]]`), 'the last link in the editor').catch(
        () => assert.fail(`the reopened editor shows ${JSON.stringify(shown.slice(-3))} at its end`),
      );
      t.diagnostic(`reopened and its last link shown after ${Date.now() - opened} ms; longest frame gap: ${await longestFrameGap(again)} ms`);
    } finally {
      await again.stop();
      again.cleanup();
    }
  });
});
