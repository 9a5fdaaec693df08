// A note's text as the user wrote it, end to end: a pasted first line of 1,600 characters with
// brackets and tabs is stored, listed and reopened whole (only its title is cut and cleaned), and
// a pasted text of a megabyte is saved whole, and a steady typist who never pauses is saved while
// typing, so kill -9 in the middle of the burst keeps what was typed up to about two seconds before.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { App, makeHome } from './lib/app.mjs';
import { clipboardHolding } from './lib/clipboard.mjs';
import { waitUntil } from './lib/wait.mjs';

const CONTROL = '\uE009';
const RELEASE = '\uE000';

const shownText = `
  const lines = document.querySelectorAll('.panelCell[data-panel-visible] .cm-content .cm-line');
  return [...lines].map((line) => line.textContent).join('\\n');`;

const liveNotes = async (app) => {
  const db = (await app.invoke('get_db_url')).value;
  const reply = await app.invoke('sql.select', { db, query: "SELECT id, title, body FROM entities WHERE kind = 'note' AND is_deleted = 0" });
  assert.equal(reply.ok, true, reply.error);
  return reply.value;
};

// Clicks "New note" and waits until the new note's editor has the focus.
async function newNote(app) {
  await app.session.clickOn('[data-testid=new-note]');
  await app.session.waitFor(
    `return document.activeElement?.classList.contains('cm-content') && document.activeElement.closest('.panelCell[data-panel-visible]') !== null`,
  );
  return app.session.find('.panelCell[data-panel-visible] .cm-content');
}

// One pasted paragraph: a first line of 1,679 characters with brackets, a wiki link and tabs.
const firstLine = `\t[Draft]  Plan for [[May]]\t${'and a long sentence with [notes]\t'.repeat(51)}`.slice(0, 1679);
const pasted = `${firstLine}\nsecond  line [x]\t`;
const title = `Draft Plan for May ${'and a long sentence with notes '.repeat(4)}`.slice(0, 100);

describe('the text of a note', () => {
  test('a pasted first line of 1,679 characters with brackets and tabs is kept whole; only the title is cut', async () => {
    const home = makeHome();
    const first = await App.start({ home });
    let clipboard = null;
    let id;
    try {
      await first.waitForBoot();
      const editor = await newNote(first);
      clipboard = await clipboardHolding(pasted);
      await first.session.sendKeys(editor, `${CONTROL}v${RELEASE}`);
      await waitUntil(async () => (await first.session.execute(shownText)).startsWith(pasted), 'the pasted text in the editor');
      const saved = await waitUntil(async () => {
        const notes = await liveNotes(first);
        return notes.length === 1 && notes[0].body.startsWith(firstLine) ? notes[0] : null;
      }, 'the saved note');
      id = saved.id;
      assert.equal(saved.body.length, pasted.length + 1, 'the pasted text and the new note\'s line feed');
      assert.equal(saved.body, `${pasted}\n`);
      assert.equal(saved.title, title);
    } finally {
      clipboard?.kill();
      await first.stop();
    }

    // Reopened after a restart: the list shows the cut title, the editor the whole text.
    const again = await App.start({ home });
    try {
      await again.waitForBoot();
      await again.session.clickOn('[data-nav-item=notes]');
      const card = await waitUntil(() => again.session.find(`[data-note-card="${id}"]`).catch(() => null), 'the note in the list');
      assert.equal(await again.session.execute(`return document.querySelector('[data-note-card="${id}"] [data-testid=note-card-title]').textContent`), title);
      await again.session.click(card);
      await waitUntil(
        () => again.session.execute(`return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel="${id}"]') !== null`),
        'the reopened note',
      );
      // The editor draws only the lines in view: the long first line fills it, whole.
      let shown = null;
      await waitUntil(async () => (shown = await again.session.execute(shownText)).split('\n')[0] === firstLine, 'the whole first line after reopening').catch(() =>
        assert.fail(`the reopened editor shows ${JSON.stringify(shown)}`),
      );
      assert.deepEqual(await liveNotes(again), [{ id, title, body: `${pasted}\n` }]);
    } finally {
      await again.stop();
      again.cleanup();
    }
  });

  test('a pasted text of a megabyte, Cyrillic with emoji, quotes and backslashes, is saved whole', async () => {
    const home = makeHome();
    const app = await App.start({ home });
    let clipboard = null;
    try {
      await app.waitForBoot();
      const editor = await newNote(app);
      // Long enough that the page hands it to the host in many parts; a pair of surrogates
      // (the emoji) and escapes fall on every kind of cut.
      const line = 'Строка заметки с "кавычками", \\ обратной чертой и 😀 [[Ссылка]]\t';
      const text = `Мегабайт\n${Array.from({ length: 18_000 }, (_, i) => `${line}${i}`).join('\n')}`;
      assert.ok(text.length > 1_000_000);
      clipboard = await clipboardHolding(text);
      await app.session.sendKeys(editor, `${CONTROL}v${RELEASE}`);
      const saved = await waitUntil(async () => {
        const [note] = await liveNotes(app);
        return note !== undefined && note.body.length >= text.length ? note : null;
      }, 'the saved note', 60000);
      assert.equal(saved.body, `${text}\n`);
      assert.equal(saved.title, 'Мегабайт');
    } finally {
      clipboard?.kill();
      await app.stop();
      app.cleanup();
    }
  });

  test('a steady typist is saved while typing: kill -9 in the middle of a burst keeps the text up to about 2 s before', async () => {
    const home = makeHome();
    const burst = 'steady keys without a pause '.repeat(6).trim();
    const app = await App.start({ home });
    let typist = null;
    let saved;
    try {
      await app.waitForBoot();
      await newNote(app);
      // Real X keys at a steady 100 ms, never the half second the save waits for after a key.
      typist = spawn('xdotool', ['type', '--delay', '100', burst], { stdio: 'ignore' });
      const received = async () => (await app.session.execute(shownText)).split('\n')[0];
      // The keys still come while the editor holds less than the burst: on a busy machine xdotool
      // may have sent them all while the page is still taking them in.
      const typing = async () => (await received()).length < burst.length;

      // Once the editor holds 20 keys, those keys must reach the database while the keys still come.
      const shown = await waitUntil(async () => ((await received()).length >= 20 ? received() : null), 'the first keys in the editor');
      assert.ok(burst.startsWith(shown), `the editor shows ${JSON.stringify(shown)}`);
      saved = await waitUntil(
        async () => {
          const [note] = await liveNotes(app);
          const body = note?.body.split('\n')[0] ?? '';
          if (body.length >= shown.length) return body;
          if (!(await typing())) throw new Error(`nothing typed during the burst was saved before it ended (stored: ${JSON.stringify(body)})`);
          return null;
        },
        'a save during the burst',
        60000,
      );
      assert.ok(await typing(), 'the burst still goes on');
      process.kill(app.programPid(), 'SIGKILL');
    } finally {
      if (typist !== null && typist.exitCode === null) typist.kill();
      await app.stop();
    }

    const after = await App.start({ home });
    try {
      await after.waitForBoot();
      const [note] = await liveNotes(after);
      const body = note.body.split('\n')[0];
      assert.ok(burst.startsWith(body), `the stored text is what was typed: ${JSON.stringify(body)}`);
      assert.ok(body.length >= saved.length, `the stored text ${JSON.stringify(body)} holds what was saved before the kill`);
    } finally {
      await after.stop();
      after.cleanup();
    }
  });
});
