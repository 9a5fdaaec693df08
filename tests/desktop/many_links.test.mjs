// Pasted notes of many wiki links, and of one long line, are stored whole.
//
// The table: a paste of links joined by blanks on one line, of the same links one per line, and of
// a line of a megabyte of plain words, each into a new note through the desktop clipboard. Its
// body is stored, its link rows are written, and the time of each after the paste and the longest
// gap between two frames of the window meanwhile go to the test log. On the line of 50,000 links
// and on the line of a megabyte the editor stays usable: the caret moves with the arrow keys and
// End, and what is typed shows and is saved. The regular run takes 2,000 and 50,000 links on one line and the line of plain words;
// KELPA_MANY_LINKS=all adds 10,000 and 80,000 links on one line and 80,000 one per line.
//
// Then a paste of many links one per line, and the program killed (kill -9) as soon as the text is
// stored: after a restart the note holds the whole text and its link rows are written, and the
// reopened note shows its last link. KELPA_MANY_LINKS=<number> sets its number of links
// (80,000 by default).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { App, makeHome } from './lib/app.mjs';
import { clipboardHolding } from './lib/clipboard.mjs';
import { select } from './lib/sql.mjs';
import { waitUntil } from './lib/wait.mjs';

const CONTROL = '\uE009';
const END = '\uE010';
const HOME = '\uE011';
const LEFT = '\uE012';
const DOWN = '\uE015';
const RELEASE = '\uE000';
const SWITCH = process.env['KELPA_MANY_LINKS'] ?? '';
const ALL_SHAPES = SWITCH === 'all';
const LINKS = /^\d+$/.test(SWITCH) ? Number(SWITCH) : 80_000;

const linkList = (count) => Array.from({ length: count }, (_, i) => `[[Target ${i}]]`);
const WORDS = ['river', 'stone', 'lantern', 'meadow', 'copper', 'window', 'thistle', 'harbour'];
/** About `length` characters of plain words, blank between them, on one line. */
function plainLine(length) {
  const words = [];
  let total = 0;
  for (let i = 0; total < length; i += 1) {
    const word = WORDS[i % WORDS.length];
    words.push(word);
    total += word.length + 1;
  }
  return words.join(' ');
}

const shapes = [
  { name: '2,000 links on one line', links: 2000, text: () => ['Links 2000', linkList(2000).join(' ')].join('\n') },
  { name: '10,000 links on one line', links: 10_000, all: true, text: () => ['Links 10000', linkList(10_000).join(' ')].join('\n') },
  { name: '50,000 links on one line', links: 50_000, usable: true, text: () => ['Links 50000', linkList(50_000).join(' ')].join('\n') },
  { name: '80,000 links on one line', links: 80_000, all: true, text: () => ['Links 80000', linkList(80_000).join(' ')].join('\n') },
  { name: '80,000 links one per line', links: 80_000, all: true, text: () => ['Links 80000', ...linkList(80_000)].join('\n') },
  { name: 'a line of a megabyte of plain words', links: 0, usable: true, text: () => ['Words', plainLine(1_000_000)].join('\n') },
].filter((shape) => ALL_SHAPES || shape.all !== true);

/**
 * The host rolls back a transaction that has run no statement for 20 s: a page that stops that
 * long may lose the save it was in. No frame of these pastes may come near it (the limits they are
 * meant to keep are 0.5 s and 2 s; those are measured and written to the log, not asserted).
 */
const HOST_IDLE_MS = 20_000;

const shownLines = `
  const lines = document.querySelectorAll('.panelCell[data-panel-visible] .cm-content .cm-line');
  return [...lines].map((line) => line.textContent);`;

// From now on, the longest gap between two frames of the app's window.
const watchFrames = (app) =>
  app.session.execute(`
    const frames = { longest: 0, last: performance.now() };
    if (window.__frameGaps) window.__frameGaps.stopped = true;
    window.__frameGaps = frames;
    const tick = (now) => {
      if (frames.stopped) return;
      frames.longest = Math.max(frames.longest, now - frames.last);
      frames.last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);`);
const longestFrameGap = async (app) => Math.round(await app.session.execute('return window.__frameGaps.longest'));

const liveNotes = (app) => select(app, "SELECT id, length(body) AS length FROM entities WHERE kind = 'note' AND is_deleted = 0");
const linkRows = async (app, id) => (await select(app, 'SELECT count(*) AS n FROM note_links WHERE source_note_id = ?', [id]))[0].n;

/** Waits until the only live note's body is `body`; answers its id. */
async function storedAs(app, body, what) {
  const saved = await waitUntil(async () => {
    const notes = await liveNotes(app);
    return notes.length === 1 && notes[0].length === body.length ? notes[0] : null;
  }, what);
  const [stored] = await select(app, 'SELECT body = ? AS same FROM entities WHERE id = ?', [body, saved.id]);
  assert.equal(stored.same, 1, `${what}: the stored body`);
  return saved.id;
}

/** Opens a new note and waits until its editor has the keyboard; answers the editor element. */
async function newNoteEditor(app) {
  await app.session.clickOn('[data-testid=new-note]');
  await app.session.waitFor(
    `return document.activeElement?.classList.contains('cm-content') && document.activeElement.closest('.panelCell[data-panel-visible]') !== null`,
  );
  return app.session.find('.panelCell[data-panel-visible] .cm-content');
}

/**
 * On the long second line of the open note (after it, the note's empty last line): the caret moves
 * to its end (Ctrl+End, left) and a few characters back (left), to the title's end (Ctrl+Home,
 * End), and down to the long line's first row and that row's end (down, End); what is typed at each
 * place shows in the editor and is saved there.
 */
async function typeOnTheLongLine(t, app, editor, body) {
  const [title, line] = body.split('\n');
  const shows = (what, text) =>
    waitUntil(async () => (await app.session.execute(shownLines)).some((shown) => shown.includes(text)), `${what} in the editor`);
  await watchFrames(app);
  const started = Date.now();
  // A modifier is let go at the end of one call only: each chord goes alone.
  await app.session.sendKeys(editor, `${CONTROL}${END}${RELEASE}`);
  await app.session.sendKeys(editor, `${LEFT}Z`);
  await shows('Z at the end of the long line', `${line.slice(-20)}Z`);
  let typed = `${line}Z`;
  await storedAs(app, `${title}\n${typed}\n`, 'Z typed at the end of the long line');
  await app.session.sendKeys(editor, `${LEFT}${LEFT}${LEFT}Y`);
  typed = `${line.slice(0, -2)}Y${line.slice(-2)}Z`;
  await shows('Y three characters before the end', typed.slice(-20));
  await storedAs(app, `${title}\n${typed}\n`, 'Y typed three characters before the end of the long line');
  await app.session.sendKeys(editor, `${CONTROL}${HOME}${RELEASE}`);
  await app.session.sendKeys(editor, `${END}!`);
  await shows('! at the end of the title', `${title}!`);
  await storedAs(app, `${title}!\n${typed}\n`, '! typed at the end of the title');
  // End on a wrapped line goes to the end of the row the caret is on: somewhere in the line's first row.
  await app.session.sendKeys(editor, `${DOWN}${HOME}${END}E`);
  const [row] = await waitUntil(async () => {
    const [stored] = await select(app, "SELECT body FROM entities WHERE kind = 'note' AND is_deleted = 0");
    return stored.body.length === body.length + 4 ? [stored.body] : null;
  }, 'E typed at the end of the long line\'s first row');
  const at = row.indexOf('E', title.length + 2);
  assert.ok(at > title.length + 2 && at < title.length + 2 + 400, `E at ${at - title.length - 2} of the long line, in its first row`);
  assert.equal(row.slice(0, at) + row.slice(at + 1), `${title}!\n${typed}\n`, 'the rest of the text as it was');
  await shows('E in the first row of the long line', row.slice(at - 10, at + 1));
  const gap = await longestFrameGap(app);
  t.diagnostic(`typing on the long line: every key saved after ${Date.now() - started} ms; longest frame gap: ${gap} ms`);
  assert.ok(gap < HOST_IDLE_MS, `the page stopped for ${gap} ms while keys were typed`);
}

describe('a paste of many links or of one long line', () => {
  for (const shape of shapes) {
    test(`${shape.name}: the body is stored and its link rows follow`, async (t) => {
      const body = `${shape.text()}\n`;
      const app = await App.start();
      let clipboard = null;
      try {
        await app.waitForBoot();
        const editor = await newNoteEditor(app);
        clipboard = await clipboardHolding(body.slice(0, -1));
        await watchFrames(app);
        const started = Date.now();
        await app.session.sendKeys(editor, `${CONTROL}v${RELEASE}`);
        const id = await storedAs(app, body, 'the whole pasted text in the database');
        const stored = Date.now() - started;
        await waitUntil(async () => (await linkRows(app, id)) === shape.links, 'the link rows of the pasted text');
        const linked = Date.now() - started;
        const gap = await longestFrameGap(app);
        t.diagnostic(
          `${shape.name} (${body.length - 1} characters): body stored after ${stored} ms, ${shape.links} link rows after ${linked} ms; longest frame gap: ${gap} ms`,
        );
        assert.ok(gap < HOST_IDLE_MS, `the page stopped for ${gap} ms while the paste was saved`);
        if (shape.usable) await typeOnTheLongLine(t, app, editor, body);
      } finally {
        clipboard?.kill();
        await app.stop();
        app.cleanup();
      }
    });
  }
});

describe('a note of many links', () => {
  const pasted = ['Links', ...linkList(LINKS)].join('\n');

  test(`a paste of ${LINKS} wiki links is stored whole and reopened whole after kill -9`, async (t) => {
    const home = makeHome();
    const first = await App.start({ home });
    let clipboard = null;
    let id;
    try {
      await first.waitForBoot();
      const editor = await newNoteEditor(first);
      clipboard = await clipboardHolding(pasted);
      // Every frame from here on: the longest gap between two of them.
      await watchFrames(first);
      const started = Date.now();
      await first.session.sendKeys(editor, `${CONTROL}v${RELEASE}`);
      id = await storedAs(first, `${pasted}\n`, 'the whole pasted text in the database');
      t.diagnostic(`the text stored after ${Date.now() - started} ms; longest frame gap so far: ${await longestFrameGap(first)} ms`);

      // The program ends as soon as the text is stored, most likely before its link rows follow.
      t.diagnostic(`${await linkRows(first, id)} of its ${LINKS} link rows stored when the program was killed`);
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
      await waitUntil(async () => (await linkRows(again, id)) === LINKS, 'the link rows of the note after the restart');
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
