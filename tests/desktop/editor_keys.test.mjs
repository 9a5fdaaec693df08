// Keys typed while the focus moves on its own, in the engine users run, with real X input: at once
// after the click on "New note" (and before its press), after a panel closed, and into a quick note
// window whose page is still starting. Every key lands in the note it was meant for, in order.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { App } from './lib/app.mjs';
import { CONTROL, RELEASE, centreOf, newNote, typeInEditor, waitForText, widen, xdotool } from './lib/editor.mjs';
import { homeEnv } from './lib/launch.mjs';
import { afterRender, waitUntil } from './lib/wait.mjs';
import { activeWindow, focusedWindow, waitForFocusedWindow } from './lib/xfocus.mjs';

describe('keys while the focus moves', () => {
  test('keys typed at once after the click on "New note" land in the new note, in order', async () => {
    const app = await App.start({});
    try {
      await app.waitForBoot();
      const { id: window } = app.xWindow('Kelpa');
      const at = await centreOf(app, '[data-testid=new-note]');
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
      const at = await centreOf(app, '[data-testid=new-note]');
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
      // The new editor is held back longer than a hold used to last (5 s), by the page's clock. The
      // turn is kept with a statement now and then: the host ends a write turn idle for 20 s, which
      // a busy machine can take to pass those 6 s.
      const pressedAt = await app.session.execute('return performance.now()');
      await waitUntil(async () => {
        assert.equal((await app.invoke('select_in_transaction', { id: turn.value, sql: 'SELECT 1', values: [] })).ok, true);
        return (await app.session.execute('return performance.now()')) - pressedAt > 6000;
      }, 'the held-back time');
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

});
