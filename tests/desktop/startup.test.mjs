// Start-up on unusual desktops and across restarts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import path from 'node:path';
import { App, makeHome } from './lib/app.mjs';
import { finished, launch } from './lib/launch.mjs';
import { sql } from './lib/sql.mjs';
import { waitUntil } from './lib/wait.mjs';

test('--help prints the launch flags and ends, without a display or a running instance', async () => {
  const home = makeHome();
  try {
    for (const flag of ['--help', '-h']) {
      const run = await finished(launch(home, [flag], { display: false }));
      assert.equal(run.code, 0, run.stderr);
      for (const listed of ['--quick-note', '--capture-screen', '--help']) assert.match(run.stdout, new RegExp(`^\\s+${listed}\\b`, 'm'));
      assert.equal(run.stderr, '');
    }
    assert.equal(existsSync(home.appData), false, 'nothing is created');
  } finally {
    rmSync(home.root, { recursive: true, force: true });
  }
});

test('a desktop without a session bus or tray host still starts', async () => {
  const app = await App.start({ env: { DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/kelpa-test-bus' } });
  try {
    await app.waitForPage();
    assert.deepEqual(await app.invoke('set_tray_enabled', { enabled: true }), { ok: true, value: null });
    assert.deepEqual(await app.invoke('get_session_type'), { ok: true, value: process.env.XDG_SESSION_TYPE ?? '' });
  } finally {
    await app.stop();
    app.cleanup();
  }
});

test('the former database is copied at most once per data folder', async () => {
  const home = makeHome();
  mkdirSync(home.legacy, { recursive: true });
  writeFileSync(path.join(home.legacy, 'notes.db'), 'first');
  const first = await App.start({ home });
  await first.waitForPage();
  await first.stop();
  assert.match(first.stdout, /\[xdg-data-dir\] notes\.db migrated from /);

  writeFileSync(path.join(home.legacy, 'notes.db'), 'changed later');
  const second = await App.start({ home });
  try {
    await second.waitForPage();
    assert.doesNotMatch(second.stdout, /migrated from/);
    assert.equal(readFileSync(path.join(home.appData, 'notes.db'), 'utf8'), 'first');
    assert.equal(readFileSync(path.join(home.legacy, 'notes.db'), 'utf8'), 'changed later');
  } finally {
    await second.stop();
    second.cleanup();
  }
});

test('a fresh home gets its data folder and a new database, no copy', async () => {
  const app = await App.start();
  try {
    await app.waitForBoot();
    assert.ok(existsSync(app.home.appData));
    // The page's first load creates the database; nothing was copied into place.
    assert.equal(readFileSync(path.join(app.home.appData, 'notes.db')).subarray(0, 15).toString(), 'SQLite format 3');
    assert.doesNotMatch(app.stdout + app.stderr, /xdg-data-dir/);
  } finally {
    await app.stop();
    app.cleanup();
  }
});

test('a vault of thousands of notes opens on its newest cards, with their previews and tags, and the oldest read theirs on screen', async () => {
  const home = makeHome();
  const notes = 4000;
  const first = await App.start({ home });
  try {
    await first.waitForBoot();
    const now = Date.now();
    await sql(first, "INSERT INTO tags (id, name, created_at, updated_at, device_id, local_seq) VALUES ('t-even', 'evens', ?, ?, 'seed', 1)", [now, now]);
    await sql(
      first,
      `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)
       INSERT INTO entities (id, kind, title, body, content_type, color, is_pinned, created_at, updated_at, device_id, local_seq, position)
       SELECT 'seed-' || i, 'note', 'Note ' || i, 'Note ' || i || char(10) || 'The preview of note ' || i || '.', 'text', 'default', 0,
              ? + i * 1000, ? + i * 1000, 'seed', i, i FROM n`,
      [notes, now - notes * 1000, now - notes * 1000],
    );
    await sql(first, "INSERT INTO entities_note_fts (rowid, entity_id, title, body) SELECT rowid, id, title, body FROM entities WHERE id LIKE 'seed-%'");
    await sql(
      first,
      "INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq) SELECT id, 't-even', ?, ?, 'seed', 1 FROM entities WHERE id LIKE 'seed-%' AND local_seq % 2 = 0",
      [now, now],
    );
  } finally {
    await first.stop();
  }

  const app = await App.start({ home });
  try {
    await app.waitForBoot();
    const cards = await waitUntil(async () => {
      const shown = await app.session.execute(`return [...document.querySelectorAll('[data-note-card]')].slice(0, 4).map((card) => ({
        title: card.querySelector('[data-testid=note-card-title]')?.textContent ?? '',
        body: card.querySelector('.noteCardBody')?.textContent ?? '',
        tags: [...card.querySelectorAll('.noteTagChip')].map((chip) => chip.textContent),
      }))`);
      return shown.length === 4 && shown[0].tags.length > 0 ? shown : null;
    }, 'the newest cards with their tags');
    assert.deepEqual(
      cards,
      [4000, 3999, 3998, 3997].map((i) => ({ title: `Note ${i}`, body: `The preview of note ${i}.`, tags: i % 2 === 0 ? ['#evens'] : [] })),
    );

    // The oldest cards, far beyond the first page, read their previews as they come on screen.
    const oldest = await waitUntil(async () => {
      const shown = await app.session.execute(`const grid = document.querySelector('[data-testid=notes-grid]');
        grid.scrollTop = grid.scrollHeight;
        const card = document.querySelector('[data-note-card=seed-1]');
        return card === null ? null : card.querySelector('.noteCardBody')?.textContent ?? ''`);
      return shown === 'The preview of note 1.' ? shown : null;
    }, 'the oldest card with its preview');
    assert.equal(oldest, 'The preview of note 1.');
  } finally {
    await app.stop();
    app.cleanup();
  }
});
