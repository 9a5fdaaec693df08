// The note editor in the engine users run: typing, formatting by key, completing a wiki link
// from the note titles and following it with a click (and with Shift into a new panel); keys
// typed at once after "New note", after a panel closed and into a quick note still starting; the
// mouse's back and forward buttons.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, execFileSync } from 'node:child_process';
import { promisify } from 'node:util';
import { App } from './lib/app.mjs';
import { homeEnv } from './lib/launch.mjs';
import { afterRender, waitUntil } from './lib/wait.mjs';
import { activeWindow, focusedWindow, waitForFocusedWindow } from './lib/xfocus.mjs';

const ENTER = '\uE007';
const END = '\uE010';
const CONTROL = '\uE009';
const RELEASE = '\uE000';

const shownText = `
  const lines = document.querySelectorAll('.panelCell[data-panel-visible] .cm-content .cm-line');
  return [...lines].map((line) => line.textContent).join('\\n');`;

// Waits until the visible editor shows `expected`, reporting what it showed last.
async function waitForText(app, expected, what) {
  let last = null;
  try {
    await waitUntil(async () => (last = await app.session.execute(shownText)) === expected, what);
  } catch {
    assert.fail(`${what}: the editor shows ${JSON.stringify(last)}, expected ${JSON.stringify(expected)}`);
  }
}

const typeInEditor = async (app, keys) => app.session.sendKeys(await app.session.find('.panelCell[data-panel-visible] .cm-content'), keys);

async function newNote(app, keys) {
  const before = await app.session.execute("return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel]')?.getAttribute('data-editor-panel') ?? null");
  await app.session.click(await app.session.find('[data-testid=new-note]'));
  await app.session.waitFor(
    `const id = document.activeElement?.closest('[data-editor-panel]')?.getAttribute('data-editor-panel');
     return document.activeElement?.classList.contains('cm-content') && id && id !== arguments[0];`,
    { args: [before] },
  );
  await typeInEditor(app, keys);
}

const xdotool = (...args) => execFileSync('xdotool', args.map(String));

/** Makes the main window 1600x1000 and answers its X window, once the page has the new size. */
async function widen(app) {
  const { id: window } = app.xWindow('Kelpa');
  xdotool('windowsize', window, 1600, 1000);
  await app.session.waitFor('return window.innerWidth >= 1500');
  return window;
}

// The centre of the first element matching `css`, in the page's (and the window's) coordinates.
const centreOf = (app, css) =>
  app.session.execute(
    `const r = document.querySelector(arguments[0]).getBoundingClientRect();
     return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };`,
    css,
  );

// Writes the note "Target" and the note "Source" whose text links to it; answers when the link
// shows resolved in the visible editor.
async function targetAndSource(app) {
  await newNote(app, `Target${ENTER}the linked note`);
  await waitForText(app, 'Target\nthe linked note', 'the first note');
  await newNote(app, `Source${ENTER}[[Tar`);
  await app.session.waitFor("return [...document.querySelectorAll('.cm-tooltip-autocomplete li')].map((li) => li.textContent).join('|') === 'Target'");
  await typeInEditor(app, ENTER);
  await app.session.waitFor("return !!document.querySelector('.panelCell[data-panel-visible] .kelpa-wiki-resolved')");
}

// The first lines of the visible notes, left to right, the active panel's marked with "*".
const shownPanels = `
  return [...document.querySelectorAll('.panelCell[data-panel-visible]')].map((cell) => {
    const title = cell.querySelector('.cm-line')?.textContent ?? '';
    return cell.querySelector('header[data-active]') ? '*' + title : title;
  }).join('|');`;

describe('note editor', () => {
  test('type, make text bold with Ctrl+B, complete a link and follow it', async () => {
    const app = await App.start({});
    try {
      await app.waitForBoot();
      await newNote(app, `Target${ENTER}the linked note`);
      await waitForText(app, 'Target\nthe linked note', 'the first note');

      // Ctrl+B with an empty selection writes the bold marks around the caret.
      await newNote(app, `Source${ENTER}`);
      await typeInEditor(app, `${CONTROL}b${RELEASE}`);
      await typeInEditor(app, 'bold');
      await waitForText(app, 'Source\n**bold**', 'the bold text');
      assert.equal(await app.session.execute("return !!document.querySelector('.panelCell[data-panel-visible] .kelpa-md-strong')"), true);

      // "[[" lists the titles; Enter takes the one shown.
      await typeInEditor(app, `${END} see [[Tar`);
      const listed = await app.session.waitFor(
        "return [...document.querySelectorAll('.cm-tooltip-autocomplete li')].map((li) => li.textContent).join('|') === 'Target' && Date.now()",
      );
      // The editor takes no Enter for the first 75 ms of a list (so that a key meant for the text
      // does not pick an option): wait until the page's clock is past that.
      await app.session.waitFor('return Date.now() - arguments[0] > 75', { args: [listed], intervalMs: 20 });
      await typeInEditor(app, ENTER);
      // The bold marks hide once the caret has left them.
      await waitForText(app, 'Source\nbold see [[Target]]', 'the completed link');
      const link = await waitUntil(() => app.session.find('.panelCell[data-panel-visible] .kelpa-wiki-resolved').catch(() => null), 'the resolved link');

      // The saved text keeps the marks, and the saved link row points at Target.
      const db = (await app.invoke('get_db_url')).value;
      const select = async (query) => JSON.stringify((await app.invoke('sql.select', { db, query })).value);
      await waitUntil(
        async () => (await select("SELECT body FROM entities WHERE title = 'Source'")) === JSON.stringify([{ body: 'Source\n**bold** see [[Target]]' }]),
        'the saved text',
      );
      const links = 'SELECT l.target_title_raw AS raw, t.title AS target FROM note_links l JOIN entities t ON t.id = l.target_note_id';
      assert.equal(await select(links), JSON.stringify([{ raw: 'Target', target: 'Target' }]));

      // A click on the link opens its note in the panel.
      await app.session.click(link);
      await waitForText(app, 'Target\nthe linked note', 'the followed link');
    } finally {
      await app.stop();
      app.cleanup();
    }
  });

  test('keys typed at once after the click on "New note" land in the new note, in order', async () => {
    const app = await App.start({});
    try {
      await app.waitForBoot();
      const { id: window } = app.xWindow('Kelpa');
      const at = await app.session.execute(`const r = document.querySelector('[data-testid=new-note]').getBoundingClientRect();
        return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };`);
      // Real X input: the keys follow the click after 50 ms, while the note is still being
      // created and its editor is not there yet. Space and Enter are among them.
      // The keys go to the window with the keyboard: let the window manager hand it over first.
      xdotool('windowactivate', window);
      await waitUntil(() => activeWindow() === window && focusedWindow() === window, 'the main window with the keyboard');
      xdotool('mousemove', '--window', window, at.x, at.y, 'click', '1', 'sleep', '0.05', 'type', '--delay', '8', 'Quick title');
      xdotool('key', 'Return');
      xdotool('type', '--delay', '8', 'first words');
      await waitForText(app, 'Quick title\nfirst words', 'the new note');
      const db = (await app.invoke('get_db_url')).value;
      const notes = async () => JSON.stringify((await app.invoke('sql.select', { db, query: "SELECT title, body FROM entities WHERE kind = 'note'" })).value);
      await waitUntil(async () => (await notes()) === JSON.stringify([{ title: 'Quick title', body: 'Quick title\nfirst words' }]), 'the saved note');
      // Every key has been handled (the editor shows them all); what they caused is rendered and
      // its writes were sent before this read.
      await afterRender(app);
      assert.equal(await notes(), JSON.stringify([{ title: 'Quick title', body: 'Quick title\nfirst words' }]), 'one note, nothing pressed twice');
    } finally {
      await app.stop();
      app.cleanup();
    }
  });

  test('keys typed from the press of "New note" on wait for the new editor, however long it takes, and never reach the note before', async () => {
    const app = await App.start({});
    try {
      await app.waitForBoot();
      await newNote(app, 'Previous');
      const db = (await app.invoke('get_db_url')).value;
      const notes = async () =>
        JSON.stringify((await app.invoke('sql.select', { db, query: "SELECT title, body FROM entities WHERE kind = 'note' ORDER BY created_at" })).value);
      const before = await waitUntil(async () => {
        const saved = await notes();
        return JSON.parse(saved)[0]?.title === 'Previous' ? saved : null;
      }, 'the previous note saved');
      const { id: window } = app.xWindow('Kelpa');
      const at = await app.session.execute(`const r = document.querySelector('[data-testid=new-note]').getBoundingClientRect();
        return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };`);
      // The test holds the database's write turn: the new note cannot be created, so its editor
      // cannot come, until the test lets go.
      const turn = await app.invoke('begin_transaction', { db });
      assert.equal(turn.ok, true, JSON.stringify(turn));
      // Real X input: keys while the button is still held down, then after the click. The page has
      // seen the pointer arrive first: the engine sends pointer and key events on separate queues,
      // so a press behind a motion still being handled could reach the page after the keys.
      xdotool('mousemove', '--window', window, at.x, at.y);
      await app.session.waitFor("return document.querySelector('[data-testid=new-note]').matches(':hover')");
      xdotool('mousedown', '1');
      xdotool('type', '--delay', '8', 'Fr');
      xdotool('mouseup', '1');
      xdotool('type', '--delay', '8', 'esh title');
      xdotool('key', 'Return');
      xdotool('type', '--delay', '8', 'body');
      // The new editor is held back longer than a hold used to last (5 s), by the page's clock.
      const pressedAt = await app.session.execute('return performance.now()');
      await waitUntil(async () => (await app.session.execute('return performance.now()')) - pressedAt > 6000, 'the held-back time');
      assert.equal((await app.invoke('rollback_transaction', { id: turn.value })).ok, true);
      await waitForText(app, 'Fresh title\nbody', 'the new note');
      const expected = JSON.stringify([...JSON.parse(before), { title: 'Fresh title', body: 'Fresh title\nbody' }]);
      await waitUntil(
        async () => (await notes()) === expected,
        'both notes saved, each with its own keys',
      ).catch(async () => assert.fail(`the notes are ${await notes()}`));
    } finally {
      await app.stop();
      app.cleanup();
    }
  });

  test('keys typed before the press of "New note" stay in the note they were typed in, the ones after it go to the new note', async () => {
    const app = await App.start({});
    try {
      await app.waitForBoot();
      await newNote(app, 'Before');
      const db = (await app.invoke('get_db_url')).value;
      const notes = async () =>
        JSON.stringify((await app.invoke('sql.select', { db, query: "SELECT body FROM entities WHERE kind = 'note' ORDER BY created_at" })).value);
      const { id: window } = app.xWindow('Kelpa');
      const at = await centreOf(app, '[data-testid=new-note]');
      xdotool('windowactivate', window);
      await waitUntil(() => activeWindow() === window && focusedWindow() === window, 'the main window with the keyboard');
      // Real X input: keys into the open note, the click on "New note" at once, keys after it,
      // while the page is busy. The engine hands the page one key at a time but the pointer's
      // events at once, so the keys typed before the press reach the page after it.
      await app.session.execute('setTimeout(() => { const from = performance.now(); while (performance.now() - from < 1500); }, 0)');
      xdotool('type', '--delay', '20', ' and more');
      xdotool('mousemove', '--window', window, at.x, at.y, 'click', '1');
      xdotool('type', '--delay', '20', 'After');
      const expected = JSON.stringify([{ body: 'Before and more\n' }, { body: 'After\n' }]);
      await waitUntil(async () => (await notes()) === expected, 'each note with its own keys').catch(async () =>
        assert.fail(`the notes are ${await notes()}, expected ${expected}`),
      );
    } finally {
      await app.stop();
      app.cleanup();
    }
  });

  test('keys typed right after a panel is closed go into the editor that takes the focus', async () => {
    const app = await App.start({});
    try {
      await app.waitForBoot();
      const window = await widen(app);
      await newNote(app, 'Left');
      // An empty panel beside it, the active one.
      await typeInEditor(app, `${CONTROL}\\${RELEASE}`);
      await app.session.waitFor("return document.querySelectorAll('[data-empty-panel] .panelHeader button').length === 2");
      const db = (await app.invoke('get_db_url')).value;
      const notes = async () => JSON.stringify((await app.invoke('sql.select', { db, query: "SELECT body FROM entities WHERE kind = 'note'" })).value);
      await waitUntil(async () => (await notes()) === JSON.stringify([{ body: 'Left\n' }]), 'the note saved');
      // Real X input: the click on the panel's close button and the keys at once after it; the
      // note beside it takes the focus on its own.
      xdotool('windowactivate', window);
      await waitUntil(() => activeWindow() === window && focusedWindow() === window, 'the main window with the keyboard');
      // The page lays itself out for the wider window when it next renders: the click waits
      // until the close button is what a press at its centre reaches.
      const at = await app.session.waitFor(`const button = document.querySelectorAll('[data-empty-panel] .panelHeader button')[1];
        const r = button.getBoundingClientRect();
        const at = { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };
        return button.contains(document.elementFromPoint(at.x, at.y)) ? at : null;`);
      // The keyboard in no editor, as after a click on the empty panel.
      await app.session.execute("document.querySelector('[data-empty-panel]').click(); document.activeElement?.blur();");
      // While the page is busy, so that the keys wait for it as the close does.
      await app.session.execute('setTimeout(() => { const from = performance.now(); while (performance.now() - from < 1500); }, 0)');
      xdotool('mousemove', '--window', window, at.x, at.y, 'click', '1');
      xdotool('type', '--delay', '8', ' side');
      const expected = JSON.stringify([{ body: 'Left side\n' }]);
      await waitUntil(async () => (await notes()) === expected, 'the keys in the note beside').catch(async () =>
        assert.fail(`the notes are ${await notes()}, expected ${expected}`),
      );
      assert.equal(await app.session.execute("return document.activeElement?.classList.contains('cm-content') === true"), true);
    } finally {
      await app.stop();
      app.cleanup();
    }
  });

  test('keys typed as soon as a quick note window has the keyboard, before its page has started, land in the quick note in order', async () => {
    const app = await App.start({});
    try {
      await app.waitForBoot();
      const { id: main } = app.xWindow('Kelpa');
      xdotool('windowactivate', main);
      await waitUntil(() => activeWindow() === main && focusedWindow() === main, 'the main window with the keyboard');
      // A second launch asks the running program for a quick note, as a desktop shortcut does.
      const launch = promisify(execFile)(process.env.KELPA_BIN, ['--quick-note'], { env: homeEnv(app.home) });
      await waitForFocusedWindow([main], 'the quick note window with the keyboard');
      xdotool('type', '--delay', '8', 'Jot this');
      xdotool('key', 'Return');
      xdotool('type', '--delay', '8', 'down now');
      await launch;
      const db = (await app.invoke('get_db_url')).value;
      const body = async () => (await app.invoke('sql.select', { db, query: "SELECT body FROM entities WHERE kind = 'note'" })).value.map((n) => n.body);
      // The last key typed is in: every key before it has been handled.
      const saved = await waitUntil(async () => {
        const bodies = await body();
        return bodies.length === 1 && bodies[0].includes('now') ? bodies : null;
      }, 'the quick note saved with the last key');
      assert.deepEqual(saved, ['Jot this\ndown now']);
    } finally {
      await app.stop();
      app.cleanup();
    }
  });

  test('Shift+click on a link opens its note in a new panel, and that panel stays the active one', async () => {
    const app = await App.start({});
    try {
      await app.waitForBoot();
      // Wide enough that the source panel keeps the pointer when the new panel opens beside it.
      const window = await widen(app);
      await targetAndSource(app);
      await app.session.execute(`window.__clicks = 0; document.addEventListener('click', () => (window.__clicks += 1), true);`);
      const at = await centreOf(app, '.panelCell[data-panel-visible] .kelpa-wiki-resolved');
      // The press opens the new panel; the click comes with the release, once the panel is there.
      xdotool('mousemove', '--window', window, at.x, at.y, 'keydown', 'shift', 'mousedown', '1');
      await waitUntil(async () => (await app.session.execute(shownPanels)).split('|').length === 2, 'the second panel');
      xdotool('mouseup', '1', 'keyup', 'shift');
      await app.session.waitFor('return window.__clicks === 1');
      // Two frames after the click everything it started has run.
      await app.session.executeAsync('const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));');
      assert.equal(await app.session.execute(shownPanels), 'Source|*Target');
    } finally {
      await app.stop();
      app.cleanup();
    }
  });

  test("the mouse's back and forward buttons step through the panel's history, and are no clicks", async () => {
    const app = await App.start({});
    try {
      await app.waitForBoot();
      await targetAndSource(app);
      // Following the link puts Target after Source in the panel's history.
      await app.session.click(await app.session.find('.panelCell[data-panel-visible] .kelpa-wiki-resolved'));
      await waitForText(app, 'Target\nthe linked note', 'the followed link');
      const { id: window } = app.xWindow('Kelpa');
      await app.session.execute(`window.__presses = [];
        for (const type of ['mousedown', 'mouseup', 'click']) {
          document.addEventListener(type, (e) => window.__presses.push(type + ':' + e.button), true);
        }`);
      const at = await centreOf(app, '.panelCell[data-panel-visible] .cm-content');
      xdotool('mousemove', '--window', window, at.x, at.y, 'click', '8');
      await waitForText(app, 'Source\n[[Target]]', 'the note before');
      xdotool('click', '9');
      await waitForText(app, 'Target\nthe linked note', 'the note after');
      assert.deepEqual(await app.session.execute('return window.__presses'), ['mousedown:3', 'mouseup:3', 'mousedown:4', 'mouseup:4']);
    } finally {
      await app.stop();
      app.cleanup();
    }
  });

  test('Ctrl+F pressed in the list with a note on screen opens the note\'s find, not the list\'s search', async () => {
    const app = await App.start({});
    try {
      await app.waitForBoot();
      // Wide enough that the list stays beside the open note.
      await widen(app);
      await newNote(app, `Plan${ENTER}milk and bread`);
      await waitForText(app, 'Plan\nmilk and bread', 'the note');
      const search = await app.session.find('[data-testid=search-field]');
      await app.session.waitFor("const f = document.querySelector('[data-testid=search-field]'); return f !== null && f.getBoundingClientRect().width > 0");
      await app.session.click(search);
      await app.session.waitFor("return document.activeElement?.matches('[data-testid=search-field]')");
      await app.session.sendKeys(search, `${CONTROL}f${RELEASE}`);
      await app.session.waitFor("return document.activeElement?.closest('.panelCell[data-panel-visible] .cm-search') != null");
    } finally {
      await app.stop();
      app.cleanup();
    }
  });
});
