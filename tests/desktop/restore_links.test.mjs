// Notes whose texts of many wiki links are stored while their link rows are not yet (the program
// is killed with the rows still on their way, two of the notes in the trash): after the restart
// each one restored, one from the trash's row menu and one from its panel's trash banner, gets its
// link rows, and so does the third, trashed as soon as the program is back (while the start writes
// the rows left to write, or before) and restored; a note they link to lists them among its
// backlinks.
// KELPA_PENDING_LINKS sets another number of links per note.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { App, makeHome } from './lib/app.mjs';
import { clipboardHolding } from './lib/clipboard.mjs';
import { select, sql } from './lib/sql.mjs';
import { waitUntil } from './lib/wait.mjs';

const CONTROL = '\uE009';
const RELEASE = '\uE000';
// Enough for the texts to be scanned for links in the page's worker, where the test holds them.
const LINKS = Number(process.env['KELPA_PENDING_LINKS'] ?? 2000);

const textOf = (title) => [title, ...Array.from({ length: LINKS }, (_, i) => `[[Target ${i}]]`)].join('\n');

// From now on the page's scans of the texts that begin with "Pending" wait in the page: the link
// rows of those texts are never written while the program lives.
const holdScans = (app) =>
  app.session.execute(`
    const hold = (window.__scanHold ??= { held: [] });
    if (hold.installed) return;
    hold.installed = true;
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (message, ...rest) {
      if (typeof message?.body === 'string' && message.body.startsWith('Pending')) {
        hold.held.push(message.id);
        return;
      }
      return post.call(this, message, ...rest);
    };`);

const linkRows = async (app, id) => (await select(app, 'SELECT count(*) AS n FROM note_links WHERE source_note_id = ?', [id]))[0].n;
const marked = async (app, id) => (await select(app, "SELECT count(*) AS n FROM meta WHERE key = 'links_pending:' || ?", [id]))[0].n === 1;

/** Writes the text through a new note's editor by a paste; answers the note's id once the text is stored. */
async function pasteNote(app, text) {
  const panelNote =
    "return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel]')?.getAttribute('data-editor-panel') ?? null";
  const before = await app.session.execute(panelNote);
  await app.session.clickOn('[data-testid=new-note]');
  await app.session.waitFor(
    `const el = document.activeElement;
     const id = el?.closest('[data-editor-panel]')?.getAttribute('data-editor-panel');
     return el?.classList.contains('cm-content') && el.getAttribute('contenteditable') === 'true' && id && id !== arguments[0];`,
    { args: [before] },
  );
  const editor = await app.session.find('.panelCell[data-panel-visible] .cm-focused .cm-content');
  const clipboard = await clipboardHolding(text);
  try {
    await app.session.sendKeys(editor, `${CONTROL}v${RELEASE}`);
    const [row] = await waitUntil(async () => {
      const rows = await select(app, "SELECT id FROM entities WHERE kind = 'note' AND body = ?", [`${text}\n`]);
      return rows.length === 1 ? rows : null;
    }, 'the pasted text in the database');
    return row.id;
  } finally {
    clipboard.kill();
  }
}

async function goTo(app, place) {
  await app.session.clickOn(`[data-nav-item=${place}]`);
  await app.session.waitFor(`return document.querySelector('[data-nav-item=${place}]')?.getAttribute('aria-current') === 'page'`);
}

/** The card (or row) of the note, once listed. */
const cardOf = (id) => `[data-note-card="${id}"], [data-note-row="${id}"]`;

async function rowMenuAction(app, id, action) {
  await waitUntil(
    () =>
      app.session.execute(
        `const el = document.querySelector(arguments[0]);
         if (!el) return false;
         const r = el.getBoundingClientRect();
         el.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: r.left + 20, clientY: r.top + 20, button: 2 }));
         return true;`,
        cardOf(id),
      ),
    `the card of ${id}`,
  );
  const item = await waitUntil(() => app.session.find(`[data-row-menu-item=${action}]`).catch(() => null), `the menu item ${action}`);
  await app.session.click(item);
}

/** Opens the note from its card and waits for its panel. */
async function openNote(app, id) {
  await app.session.clickOn(cardOf(id));
  await waitUntil(
    () => app.session.execute('return document.querySelector(`[data-editor-panel="${arguments[0]}"]`) !== null', id),
    `the panel of ${id}`,
  );
}

/** The titles the note's backlinks pane lists (it shows them once chosen). */
const backlinkTitles = (app, id) =>
  app.session.execute(
    'return [...document.querySelectorAll(`[data-editor-panel="${arguments[0]}"] [data-link-pane=backlinks] .linkPaneTitle`)].map((el) => el.textContent)',
    id,
  );

describe('notes restored before their link rows were written', () => {
  test(`notes of ${LINKS} links each, killed with their rows unwritten, get their rows when restored`, async (t) => {
    const home = makeHome();
    const first = await App.start({ home });
    const ids = [];
    try {
      await first.waitForBoot();
      const now = Date.now();
      await sql(
        first,
        `INSERT INTO entities (id, kind, title, body, content_type, color, is_pinned, created_at, updated_at, device_id, local_seq, position)
         VALUES ('target-first', 'note', 'Target 0', 'Target 0', 'text', 'default', 0, ?, ?, 'seed', 1, 1)`,
        [now, now],
      );
      await holdScans(first);
      for (const title of ['Pending one', 'Pending two', 'Pending three']) ids.push(await pasteNote(first, textOf(title)));
      for (const id of ids) {
        assert.equal(await linkRows(first, id), 0, 'no link row written while the scan waits');
        assert.equal(await marked(first, id), true, 'the text bears its mark');
      }
      // Two go to the trash, their rows still on their way, and the program ends.
      await sql(first, `UPDATE entities SET is_deleted = 1, deleted_at = ? WHERE id IN (?, ?)`, [Date.now(), ids[0], ids[1]]);
      process.kill(first.programPid(), 'SIGKILL');
    } finally {
      await first.stop();
    }

    const again = await App.start({ home });
    try {
      await again.waitForBoot();
      const [fromMenu, fromBanner, trashedNow] = ids;
      // The live one goes to the trash at once, while the start writes the rows left to write.
      await rowMenuAction(again, trashedNow, 'delete');
      await again.session.clickOn('[data-testid=confirm-delete]');
      await waitUntil(
        async () => (await select(again, 'SELECT is_deleted FROM entities WHERE id = ?', [trashedNow]))[0].is_deleted === 1,
        'the trash',
      );
      t.diagnostic(`${await linkRows(again, trashedNow)} of the live note's ${LINKS} link rows written by the start when it went to the trash`);
      await goTo(again, 'trash');
      const restored = Date.now();
      await rowMenuAction(again, fromMenu, 'restore');
      await rowMenuAction(again, trashedNow, 'restore');
      // The trash lists the restored notes no more before the one left is pressed: a card pressed
      // while the list above it still shrinks is no longer under the press.
      await waitUntil(
        async () => (await again.session.execute('return document.querySelectorAll(arguments[0]).length', `${cardOf(fromMenu)}, ${cardOf(trashedNow)}`)) === 0,
        'the restored notes gone from the trash',
      );
      await openNote(again, fromBanner);
      await again.session.clickOn(`[data-editor-panel="${fromBanner}"] [data-panel-state-banner] button`);
      for (const id of ids) {
        await waitUntil(async () => (await linkRows(again, id)) === LINKS, `the ${LINKS} link rows of the restored note ${id}`);
        t.diagnostic(`the ${LINKS} link rows of a restored note written ${Date.now() - restored} ms after the first restore`);
        assert.equal(await marked(again, id), false, 'no mark left');
      }
      const [resolved] = await select(again, "SELECT count(*) AS n FROM note_links WHERE target_note_id = 'target-first'");
      assert.equal(resolved.n, 3, 'every note links to the target note');

      // The note they link to lists them among its backlinks.
      await goTo(again, 'notes');
      await openNote(again, 'target-first');
      await again.session.clickOn('[data-editor-panel="target-first"] .noteSegment[data-segment=backlinks]');
      await waitUntil(
        async () =>
          JSON.stringify(await backlinkTitles(again, 'target-first')) === JSON.stringify(['Pending one', 'Pending three', 'Pending two']),
        'the backlinks of the target',
      );
    } finally {
      await again.stop();
      again.cleanup();
    }
  });
});
