// A data folder on a small file system of its own (a tmpfs), filled to its last byte while the
// program runs, so that the program's writes fail as on a full disk; and the rows read back.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { closeSync, mkdirSync, mkdtempSync, openSync, rmdirSync, unlinkSync, writeSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { makeHome } from './app.mjs';
import { waitUntil } from './wait.mjs';
import { removeHome } from './windows.mjs';

// The size of the data folder's file system: the database, its log and the day's backup fit.
const DISK_SIZE = '16m';

const mount = (dir) => spawnSync('mount', ['-t', 'tmpfs', '-o', `size=${DISK_SIZE},mode=0700`, 'tmpfs', dir], { encoding: 'utf8' });
const unmount = (dir) => spawnSync('umount', ['-l', dir], { encoding: 'utf8' });

/** Why a small file system cannot be made here, or null when it can. */
export function noSmallDisk() {
  if (process.getuid?.() !== 0) return 'mounting a tmpfs needs root';
  const probe = mkdtempSync(path.join(os.tmpdir(), 'kelpa-tmpfs-probe-'));
  try {
    const mounted = mount(probe);
    if (mounted.status !== 0) return `mount -t tmpfs is not permitted here: ${mounted.stderr.trim()}`;
    unmount(probe);
    return null;
  } finally {
    rmdirSync(probe);
  }
}

/** A home whose data folder is a small file system of its own; `remove` unmounts and removes it. */
export function homeOnSmallDisk() {
  const home = makeHome();
  mkdirSync(home.appData, { recursive: true });
  const mounted = mount(home.appData);
  assert.equal(mounted.status, 0, mounted.stderr);
  return {
    home,
    remove() {
      unmount(home.appData);
      removeHome(home);
    },
  };
}

/**
 * Empties the database's write-ahead log into the file and cuts it to nothing (from a connection of
 * its own, as any other program may), so that the next write must grow it: a log already grown
 * takes writes in place, needing no new room.
 */
async function emptyLog(home) {
  const file = path.join(home.appData, 'notes.db');
  await waitUntil(() => {
    const run = spawnSync('sqlite3', [file, '.timeout 5000', 'PRAGMA wal_checkpoint(TRUNCATE);'], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    // busy | frames in the log | frames moved
    return run.stdout.trim() === '0|0|0';
  }, 'the log emptied');
}

/**
 * Fills the data folder's file system to the last byte, its log emptied first; answers the
 * function that frees it.
 */
export async function fillDisk(home) {
  await emptyLog(home);
  const file = path.join(home.appData, 'filler');
  const fd = openSync(file, 'w');
  try {
    for (const size of [1 << 20, 1 << 16, 1 << 12, 1 << 9, 1]) {
      const chunk = Buffer.alloc(size, 0x2e);
      try {
        for (;;) writeSync(fd, chunk);
      } catch (err) {
        if (err.code !== 'ENOSPC') throw err;
      }
    }
  } finally {
    closeSync(fd);
  }
  return () => unlinkSync(file);
}

const db = async (app) => (await app.invoke('get_db_url')).value;

/** The body of the note `id` as the database holds it (read through the program's SQL service). */
export async function bodyOf(app, id) {
  const reply = await app.invoke('sql.select', { db: await db(app), query: 'SELECT body FROM entities WHERE id = ?', values: [id] });
  assert.equal(reply.ok, true, reply.error);
  return reply.value[0]?.body ?? null;
}

/** The body of the note `id` read straight from the file, with no program running. */
export function storedBody(home, id) {
  const run = spawnSync('sqlite3', [path.join(home.appData, 'notes.db'), '.timeout 5000', `SELECT body FROM entities WHERE id = '${id.replace(/'/g, "''")}';`], {
    encoding: 'utf8',
  });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.replace(/\n$/, '');
}
