// A data folder on a disk that dies while a note is typed: the folder is an ext4 file system on a
// loop device, shut down under the running program (as a failing disk behaves). The save that
// fails names the disk, never damage, and once the folder is mounted again notes.db is whole with
// what was saved before; a start while it is still dead names the disk too, and offers no backup to
// copy over the sound file. Mounting needs root and a kernel that lends loop devices; where either is
// missing the test is skipped and says why.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, renameSync, rmSync, statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { App, makeHome } from './lib/app.mjs';
import { newNote, typeInEditor } from './lib/editor.mjs';
import { recordNotices } from './lib/notices.mjs';
import { select } from './lib/sql.mjs';
import { waitUntil } from './lib/wait.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

// lib/fs_shutdown.c, compiled once per change of its source (tests side by side each write their
// own file and rename it into place).
function shutdownHelper() {
  const source = path.join(here, 'lib', 'fs_shutdown.c');
  const binary = path.join(os.tmpdir(), `kelpa-fs-shutdown-${statSync(source).mtimeMs}`);
  if (!existsSync(binary)) {
    const own = `${binary}.${process.pid}`;
    execFileSync('cc', ['-O2', '-o', own, source]);
    renameSync(own, binary);
  }
  return binary;
}

const run = (command, args) => execFileSync(command, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
const failureOf = (err) => String(err.stderr || err.message).trim();

// An empty ext4 file system mounted at `folder`; answers why not when this machine lends none.
function mountExt4(image, folder) {
  if (process.getuid?.() !== 0) return 'loop mounts need root';
  try {
    run('truncate', ['-s', '64M', image]);
    run('mkfs.ext4', ['-q', '-F', image]);
  } catch (err) {
    return `no ext4 image could be made: ${failureOf(err)}`;
  }
  mkdirSync(folder, { recursive: true });
  try {
    run('mount', ['-o', 'loop', image, folder]);
  } catch (err) {
    return `this machine lends no loop mount: ${failureOf(err)}`;
  }
  return null;
}

function unmount(folder) {
  try {
    run('umount', [folder]);
  } catch {
    // Still held by a process of the web engine that is ending: detached now, gone once let go.
    run('umount', ['-l', folder]);
  }
}

const bootFallbackScript = `const cause = document.getElementById('boot-fallback-cause');
  return { cause: cause && !cause.hidden ? cause.textContent : null, detail: document.getElementById('boot-fallback-detail')?.textContent ?? '' };`;

const savedNotes = (app, text) => select(app, "SELECT body FROM entities WHERE kind = 'note' AND body LIKE ?", [`${text}%`]);

test('a save on a disk that died names the disk, not damage, and the file is whole once mounted again', async (t) => {
  const home = makeHome();
  const image = path.join(home.root, 'disk.img');
  const why = mountExt4(image, home.appData);
  if (why !== null) {
    rmSync(home.root, { recursive: true, force: true });
    t.skip(why);
    return;
  }
  let mounted = true;
  try {
    const app = await App.start({ home });
    try {
      await app.waitForBoot();
      await recordNotices(app);
      await newNote(app, 'Typed before the disk died');
      await waitUntil(async () => (await savedNotes(app, 'Typed before the disk died')).length === 1, 'the save before the disk died');

      run(shutdownHelper(), [home.appData]);
      await typeInEditor(app, ' and after');
      const notice = await app.session.waitFor(
        `return window.__kelpaNotices.find((n) => /Не удалось сохранить заметку|Could not save the note/.test(n.title)) ?? null`,
      );
      assert.match(notice.message, /перестали принимать запись|stopped taking writes/, notice.message);
      assert.doesNotMatch(notice.message, /malformed/);
      const all = await app.session.execute('return window.__kelpaNotices');
      for (const shown of all) assert.doesNotMatch(shown.title, /База заметок повреждена|The notes database is damaged/);
      // What the host answers now for the file: the disk's error first (an I/O error or a full disk).
      const db = (await app.invoke('get_db_url')).value;
      const read = await app.invoke('sql.select', { db, query: 'SELECT count(*) AS n FROM entities' });
      assert.equal(read.ok, false);
      t.diagnostic(read.error);
      assert.match(read.error, /^error returned from database: \(code: (\d+)\)/);
      assert.ok([10, 13].includes(Number(/\(code: (\d+)\)/.exec(read.error)[1]) & 0xff), read.error);
    } finally {
      await app.stop();
    }

    // Started again while the disk is still dead: the start page names the disk, says the file is
    // not damaged as far as can be told and gives no steps to copy a backup over it.
    const dead = await App.start({ home });
    try {
      assert.equal(await dead.waitForPage(), 'failed');
      const screen = await dead.session.execute(bootFallbackScript);
      t.diagnostic(screen.detail);
      assert.equal(Number(/\(code: (\d+)\)/.exec(screen.detail)?.[1]) & 0xff, 10, screen.detail);
      assert.match(screen.cause ?? '', /перестали отвечать|stopped answering/);
      assert.match(screen.cause, /восстанавливать резервную копию не нужно|no need to restore a backup/);
      assert.doesNotMatch(screen.cause, /backup-\*\.db|поверх notes\.db|over notes\.db/);
    } finally {
      await dead.stop();
    }

    unmount(home.appData);
    mounted = false;
    run('mount', ['-o', 'loop', image, home.appData]);
    mounted = true;
    const again = await App.start({ home });
    try {
      await again.waitForBoot();
      assert.deepEqual(await select(again, 'PRAGMA quick_check'), [{ quick_check: 'ok' }]);
      assert.equal((await savedNotes(again, 'Typed before the disk died')).length, 1);
    } finally {
      await again.stop();
    }
  } finally {
    if (mounted) unmount(home.appData);
    rmSync(home.root, { recursive: true, force: true });
  }
});
