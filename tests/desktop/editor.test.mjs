// The note editor in the engine users run: typing, formatting by key, completing a wiki link
// from the note titles and following it with a click (and with Shift into a new panel); the
// mouse's back and forward buttons; Ctrl+F with a note on screen.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { App } from './lib/app.mjs';
import { CONTROL, END, ENTER, RELEASE, centreOf, newNote, pickCompletion, shownPanels, targetAndSource, typeInEditor, waitForText, widen, xdotool } from './lib/editor.mjs';
import { waitUntil } from './lib/wait.mjs';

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
      await pickCompletion(app, 'Target');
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
      // The link rows follow the text in a write of their own.
      const links = 'SELECT l.target_title_raw AS raw, t.title AS target FROM note_links l JOIN entities t ON t.id = l.target_note_id';
      await waitUntil(async () => (await select(links)) === JSON.stringify([{ raw: 'Target', target: 'Target' }]), 'the saved link row');

      // A click on the link opens its note in the panel.
      await app.session.click(link);
      await waitForText(app, 'Target\nthe linked note', 'the followed link');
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
      await app.session.execute(`window.__clicks = 0; document.addEventListener('click', () => (window.__clicks += 1), true);
        window.__presses = [];
        document.addEventListener('mousedown', (e) => window.__presses.push({ x: e.clientX, y: e.clientY, shift: e.shiftKey, on: e.target.className }), true);`);
      const at = await centreOf(app, '.panelCell[data-panel-visible] .kelpa-wiki-resolved');
      // The press opens the new panel; the click comes with the release, once the panel is there.
      xdotool('mousemove', '--window', window, at.x, at.y, 'keydown', 'shift', 'mousedown', '1');
      try {
        await waitUntil(async () => (await app.session.execute(shownPanels)).split('|').length === 2, 'the second panel');
      } catch {
        const presses = JSON.stringify(await app.session.execute('return window.__presses'));
        assert.fail(`no second panel: the panels show ${await app.session.execute(shownPanels)}; pressed at ${JSON.stringify(at)}, the page saw ${presses}`);
      }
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
      await app.session.clickOn('.panelCell[data-panel-visible] .kelpa-wiki-resolved');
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
      await app.session.clickOn('[data-testid=search-field]');
      await app.session.waitFor("return document.activeElement?.matches('[data-testid=search-field]')");
      await app.session.sendKeys(await app.session.find('[data-testid=search-field]'), `${CONTROL}f${RELEASE}`);
      await app.session.waitFor("return document.activeElement?.closest('.panelCell[data-panel-visible] .cm-search') != null");
    } finally {
      await app.stop();
      app.cleanup();
    }
  });
});
