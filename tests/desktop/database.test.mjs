// The database from the pages of the real program: the URL, the SQL service's load with the
// migrations, a host transaction, and a page that reloads in the middle of one.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { App } from './lib/app.mjs';
import { waitUntil } from './lib/wait.mjs';

let app;
let db;

before(async () => {
  app = await App.start();
  await app.waitForPage();
  db = (await app.invoke('get_db_url')).value;
});

after(async () => {
  await app?.stop();
  app?.cleanup();
});

// Another window whose page uses no database of its own: the capture window's page.
async function openWindow(label) {
  const known = await app.session.windowHandles();
  const created = await app.invoke('webview.create_webview_window', {
    options: { label, url: 'capture.html', title: `Kelpa — ${label}`, width: 500, height: 400 },
  });
  assert.deepEqual(created, { ok: true, value: null });
  return waitUntil(async () => (await app.session.windowHandles()).find((h) => !known.includes(h)), `the window ${label}`);
}

test('a page loads the database, migrated, and writes inside a host transaction', async () => {
  assert.equal(db, `sqlite:${app.home.appData}/notes.db`);
  assert.deepEqual(await app.invoke('sql.load', { db }), { ok: true, value: db });
  const journal = await app.invoke('sql.select', { db, query: 'SELECT version, success FROM _migrations ORDER BY version' });
  assert.deepEqual(journal.value, [1, 2, 3, 4, 5, 6].map((version) => ({ version, success: 1 })));

  const begin = await app.invoke('begin_transaction', { db });
  assert.equal(begin.ok, true);
  const id = begin.value;
  // The page's own boot wrote meta rows already: the new row comes after the last one.
  const last = (await app.invoke('select_in_transaction', { id, sql: 'SELECT MAX(rowid) AS r FROM meta', values: [] })).value[0].r;
  assert.deepEqual(
    await app.invoke('execute_in_transaction', {
      id,
      sql: 'INSERT INTO meta (key, value) VALUES (?, ?)',
      values: ['desktop-test', 'written'],
    }),
    { ok: true, value: { rowsAffected: 1, lastInsertId: last + 1 } },
  );
  assert.deepEqual(await app.invoke('select_in_transaction', { id, sql: "SELECT value FROM meta WHERE key = 'desktop-test'", values: [] }), {
    ok: true,
    value: [{ value: 'written' }],
  });
  assert.deepEqual(await app.invoke('commit_transaction', { id }), { ok: true, value: null });
  assert.deepEqual(await app.invoke('commit_transaction', { id }), {
    ok: false,
    error: `unknown or already-closed transaction id: ${id}`,
  });
  assert.deepEqual(await app.invoke('sql.close', {}), { ok: false, error: 'Command sql.close not allowed by ACL' });
});

test('a page that reloads mid-transaction frees the database for another window', async () => {
  const main = await app.session.windowHandle();
  const other = await openWindow('capture');

  await app.session.switchTo(main);
  assert.equal((await app.invoke('sql.load', { db })).ok, true);
  const left = (await app.invoke('begin_transaction', { db })).value;
  assert.equal(
    (await app.invoke('execute_in_transaction', {
      id: left,
      sql: "INSERT INTO meta (key, value) VALUES ('left-behind', 'x')",
      values: [],
    })).ok,
    true,
  );
  // Reload the main window's page while its transaction is open.
  await app.session.navigate('kelpa://localhost/index.html');
  await app.waitForPage();

  // Writers take turns: had the transaction stayed open, this begin would wait for its turn until
  // the host refused it.
  await app.session.switchTo(other);
  await app.waitForPage();
  assert.equal((await app.invoke('sql.load', { db })).ok, true);
  const begin = await app.invoke('begin_transaction', { db });
  assert.equal(begin.ok, true, begin.error);
  assert.equal(
    (await app.invoke('execute_in_transaction', {
      id: begin.value,
      sql: "INSERT INTO meta (key, value) VALUES ('from-the-note', 'y')",
      values: [],
    })).ok,
    true,
  );
  assert.deepEqual(await app.invoke('commit_transaction', { id: begin.value }), { ok: true, value: null });

  await app.session.switchTo(main);
  assert.deepEqual(await app.invoke('rollback_transaction', { id: left }), {
    ok: false,
    error: `unknown or already-closed transaction id: ${left}`,
  });
  const rows = await app.invoke('sql.select', {
    db,
    query: "SELECT key FROM meta WHERE key IN ('left-behind', 'from-the-note') ORDER BY key",
  });
  assert.deepEqual(rows.value, [{ key: 'from-the-note' }]);
});

test('a transaction the leaving page begins as it goes is rolled back before the next page writes', async () => {
  await app.session.switchTo((await app.session.windowHandles())[0]);
  await app.waitForPage();
  assert.equal((await app.invoke('sql.load', { db })).ok, true);
  // The leaving page still runs its "pagehide" handlers after the reload has started; a write turn
  // it takes there must not outlive it (the next page in the same window would find the database
  // locked by a transaction nobody can end).
  await app.session.execute(
    `const db = arguments[0];
     window.addEventListener('pagehide', () => {
       const request = JSON.stringify({ id: 1, cmd: 'begin_transaction', args: { db } });
       document.dispatchEvent(new CustomEvent('kelpa:ipc', { detail: request }));
     });`,
    db,
  );
  await app.session.navigate('kelpa://localhost/index.html');
  await app.waitForPage();
  assert.equal((await app.invoke('sql.load', { db })).ok, true);
  const written = await app.invoke('sql.execute', { db, query: "INSERT INTO meta (key, value) VALUES ('after-the-reload', 'z')", values: [] });
  assert.equal(written.ok, true, written.error);
  const rows = await app.invoke('sql.select', { db, query: "SELECT value FROM meta WHERE key = 'after-the-reload'" });
  assert.deepEqual(rows.value, [{ value: 'z' }]);
});
