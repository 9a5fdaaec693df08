// The pages' platform layer inside the desktop host: the database load of the platform adapter
// (one load shared by concurrent first calls, a failed load that stays failed) and settings that
// reach another window through the shared page storage.
import { test, after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { App, makeHome } from './lib/app.mjs';
import { waitUntil } from './lib/wait.mjs';

// Records the database commands this page sends, from now on, in window.__sent (the page's own
// stores may send others meanwhile).
const RECORD_COMMANDS = `
  window.__sent = [];
  const database = new Set(['get_db_url', 'get_db_load_failure', 'record_db_load_failure', 'sql.load', 'sql.select', 'sql.execute']);
  document.addEventListener('kelpa:ipc', (e) => {
    const { cmd } = JSON.parse(e.detail);
    if (database.has(cmd)) window.__sent.push(cmd);
  }, true);`;

// Runs `body` (an async function text over the page's platform adapter) and answers its value or
// {error: message}.
async function withAdapter(app, body) {
  return app.session.executeAsync(
    `const done = arguments[arguments.length - 1];
     const adapter = window.__kelpaDev.adapter;
     (${body})(adapter).then((value) => done({ value }), (e) => done({ error: String(e && e.message) }));`,
  );
}

// Opens another window and switches to it: a note window, or the capture window, whose page keeps
// no database and no stores of its own.
async function openWindow(app, { label, url }) {
  const before = await app.session.windowHandles();
  const created = await app.invoke('webview.create_webview_window', {
    options: { label, url, title: `Kelpa — ${label}`, width: 640, height: 560 },
  });
  assert.deepEqual(created, { ok: true, value: null });
  const handle = await waitUntil(async () => (await app.session.windowHandles()).find((h) => !before.includes(h)), `the window ${label}`);
  await app.session.switchTo(handle);
  await app.waitForPage();
  return handle;
}

describe('a database that loads', () => {
  let app;
  before(async () => {
    app = await App.start();
    await app.waitForPage();
  });
  after(async () => {
    await app?.stop();
    app?.cleanup();
  });

  test('two first database calls at once share one load', async () => {
    // A fresh adapter of this page, as a second page would make one, over a transport that records
    // the database commands it sends (the page's own stores and its start-up work send others).
    const result = await withAdapter(
      app,
      `async () => {
         const database = new Set(['get_db_url', 'get_db_load_failure', 'record_db_load_failure', 'sql.load', 'sql.select', 'sql.execute']);
         const transport = window.__kelpaDev.adapter.transport;
         window.__sent = [];
         const recording = {
           ...transport,
           invoke: (cmd, ...rest) => {
             if (database.has(cmd)) window.__sent.push(cmd);
             return transport.invoke(cmd, ...rest);
           },
         };
         const adapter = new window.__kelpaDev.adapter.constructor(recording);
         return Promise.all([adapter.select('SELECT 1 AS one'), adapter.select('SELECT ? AS two', [2])]);
       }`,
    );
    assert.deepEqual(result, { value: [[{ one: 1 }], [{ two: 2 }]] });
    const sent = await app.session.execute('return window.__sent');
    assert.deepEqual(sent, ['get_db_url', 'get_db_load_failure', 'sql.load', 'sql.select', 'sql.select']);
  });

  test('statements of one transaction commit together', async () => {
    const result = await withAdapter(
      app,
      `async (adapter) => {
         const id = await adapter.beginTransaction();
         await adapter.executeInTransaction(id, 'CREATE TEMP TABLE platform_check (v TEXT)');
         const written = await adapter.executeInTransaction(id, 'INSERT INTO platform_check VALUES (?)', ['a']);
         const rows = await adapter.selectInTransaction(id, 'SELECT v FROM platform_check');
         await adapter.rollbackTransaction(id);
         return { written: written.rowsAffected, rows };
       }`,
    );
    assert.deepEqual(result, { value: { written: 1, rows: [{ v: 'a' }] } });
  });

  test('a setting written in one window reaches another', async () => {
    const main = await app.session.windowHandle();
    const note = await openWindow(app, { label: 'capture', url: 'capture.html' });
    await app.session.execute(`
      const { settings, adapter } = window.__kelpaDev;
      window.__seen = [];
      settings.tabsEnabledSetting.subscribe(() => window.__seen.push(settings.tabsEnabledSetting.get(adapter)));`);
    await app.session.switchTo(main);
    await app.session.execute(`
      const { settings, adapter } = window.__kelpaDev;
      settings.tabsEnabledSetting.set(adapter, true);`);
    await app.session.switchTo(note);
    await app.session.waitFor('return window.__seen.length === 1');
    assert.deepEqual(await app.session.execute('return window.__seen'), [true]);
    assert.equal(await app.session.execute("return localStorage.getItem('kelpa:tabs-enabled')"), 'true');
    await app.session.switchTo(main);
  });
});

describe('a database that fails to load', () => {
  let app;
  before(async () => {
    const home = makeHome();
    mkdirSync(home.appData, { recursive: true });
    writeFileSync(path.join(home.appData, 'notes.db'), Buffer.alloc(4096, 0x5a)); // not a database
    app = await App.start({ home });
    await app.waitForPage();
  });
  after(async () => {
    await app?.stop();
    app?.cleanup();
  });

  test('stays failed, is recorded once and never loads again', async () => {
    // The main page's boot was the first load of this run: its failure is recorded and shown.
    const first = (await app.invoke('get_db_load_failure')).value;
    assert.equal(typeof first, 'string');
    assert.equal(await app.session.execute("return document.getElementById('boot-fallback-detail').textContent"), first);

    // Another adapter of the same run: the recorded text and the fixed explanation, and no load.
    await app.session.execute(RECORD_COMMANDS);
    const other = await withAdapter(app, `async (adapter) => adapter.openDatabase()`);
    assert.ok(other.error.startsWith(`${first}\n\n(The first load of the database in this app run failed`), other.error);
    assert.match(other.error, /the window's "Restart" will not help\.\)$/);
    const later = await withAdapter(app, `async (adapter) => adapter.select('SELECT 1')`);
    assert.deepEqual(later, other);
    assert.deepEqual(await app.session.execute('return window.__sent'), ['get_db_url', 'get_db_load_failure']);

    // Another page of the same run boots into the same text.
    await openWindow(app, { label: 'note-after-failure', url: 'index.html?note=after-failure' });
    assert.equal(await app.waitForPage(), 'failed');
    assert.equal(await app.session.execute("return document.getElementById('boot-fallback-detail').textContent"), other.error);
    assert.deepEqual(await app.invoke('get_db_load_failure'), { ok: true, value: first });
  });
});
