import * as fs from 'node:fs/promises';
import * as os from 'node:os';
import * as path from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { insertNoteRow } from '../../test/fixtures';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import {
  BACKUPS_FOLDER,
  backupDatabaseDaily,
  backupFileName,
  backupTempName,
  DamagedDatabaseError,
  runDailyBackup,
  type BackupOptions,
} from './backup';

// 7 March 2026, local time.
const TODAY = new Date(2026, 2, 7, 9, 30);

const host = setUpSqlHost({ each: true });
let backups: string;
let options: BackupOptions;

beforeEach(() => {
  backups = path.join(host.dataDir, 'backups');
  options = { backupsDir: async () => backups, now: () => TODAY, desktop: true };
});

afterEach(() => {
  vi.restoreAllMocks();
});

async function listing(dir: string = backups): Promise<string[]> {
  return (await fs.readdir(dir)).sort();
}

async function seed(names: readonly string[], dir: string = backups): Promise<void> {
  await fs.mkdir(dir, { recursive: true });
  for (const name of names) await fs.writeFile(path.join(dir, name), `old ${name}`);
}

/** The note ids of a copy, read by a host that opens the copy as its notes.db. */
async function noteIdsIn(copy: string): Promise<string[]> {
  const home = await fs.mkdtemp(path.join(os.tmpdir(), 'kelpa-backup-restore-'));
  try {
    await fs.mkdir(path.join(home, 'com.kelpa.desktop'), { recursive: true });
    await fs.copyFile(copy, path.join(home, 'com.kelpa.desktop', 'notes.db'));
    const restored = await startSqlHost({ dataHome: home });
    try {
      const rows = await restored.adapter().select("SELECT id FROM entities WHERE kind = 'note' ORDER BY id");
      return rows.map((row) => String(row['id']));
    } finally {
      await restored.stop();
    }
  } finally {
    await fs.rm(home, { recursive: true, force: true });
  }
}

describe('backupFileName', () => {
  it.each([
    [new Date(2026, 2, 7, 0, 0, 0), 'backup-2026-03-07.db'],
    [new Date(2026, 11, 31, 23, 59, 59), 'backup-2026-12-31.db'],
    [new Date(987, 0, 1, 12), 'backup-0987-01-01.db'],
  ])('names the copy of %s by its local date', (date, name) => {
    expect(backupFileName(date)).toBe(name);
  });
});

/**
 * A notes.db whose middle 8 KB are overwritten, opened by a host of its own: a filler table makes
 * the middle of the file pages no start-up query reads, so only the check meets the damage. The
 * file is a copy written by VACUUM INTO: it holds every page itself, whereas the source's own file
 * may leave pages in its write-ahead log when the host exits, and the log's copies would stand in
 * for the damaged pages.
 */
async function withDamagedDatabase(run: (damaged: SqlHost) => Promise<void>): Promise<void> {
  const home = await fs.mkdtemp(path.join(os.tmpdir(), 'kelpa-backup-damaged-'));
  try {
    const file = path.join(home, 'com.kelpa.desktop', 'notes.db');
    await fs.mkdir(path.dirname(file), { recursive: true });
    const source = await startSqlHost();
    try {
      const adapter = source.adapter();
      await insertNoteRow(adapter, { id: 'a-kept' });
      await adapter.execute('CREATE TABLE filler (x TEXT)');
      await adapter.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) INSERT INTO filler SELECT printf('%0100d', i) FROM n",
      );
      const copy = path.join(source.dataDir, BACKUPS_FOLDER, backupTempName(backupFileName(TODAY)));
      await fs.mkdir(path.dirname(copy), { recursive: true });
      await adapter.execute('VACUUM INTO ?', [copy]);
      await fs.copyFile(copy, file);
    } finally {
      await source.stop();
    }
    const size = (await fs.stat(file)).size;
    const handle = await fs.open(file, 'r+');
    await handle.write(Buffer.alloc(8192, 0xa5), 0, 8192, Math.floor(size / 2 / 4096) * 4096);
    await handle.close();
    const damaged = await startSqlHost({ dataHome: home });
    try {
      await run(damaged);
    } finally {
      await damaged.stop();
    }
  } finally {
    await fs.rm(home, { recursive: true, force: true });
  }
}

describe('a damaged database', () => {
  it('is never copied: the seven good copies stay, none is pruned, and the caller is told where they are', async () => {
    const good = Array.from({ length: 7 }, (_, i) => `backup-2026-02-${String(10 + i).padStart(2, '0')}.db`);
    await seed(good);
    await withDamagedDatabase(async (damaged) => {
      const adapter = damaged.adapter();
      await expect(backupDatabaseDaily(adapter, options)).rejects.toBeInstanceOf(DamagedDatabaseError);

      const told: DamagedDatabaseError[] = [];
      vi.spyOn(console, 'error').mockImplementation(() => undefined);
      await runDailyBackup(adapter, { ...options, onDamaged: (damage) => told.push(damage) });
      expect(told).toHaveLength(1);
      expect(told[0]?.backupsDir).toBe(backups);
      expect(told[0]?.problems.join('\n')).not.toBe('');
      // The rest of the database still answers.
      expect(await adapter.select("SELECT id FROM entities WHERE kind = 'note'")).toEqual([{ id: 'a-kept' }]);
    });
    expect(await listing()).toEqual(good);
    for (const name of good) expect(await fs.readFile(path.join(backups, name), 'utf8')).toBe(`old ${name}`);
  });

  it('a whole database is not reported', async () => {
    const onDamaged = vi.fn();
    await runDailyBackup(host.adapter(), { ...options, onDamaged });
    expect(onDamaged).not.toHaveBeenCalled();
    expect(await listing()).toEqual(['backup-2026-03-07.db']);
  });
});

describe('backupDatabaseDaily', () => {
  it('writes a consistent copy while another window holds an open write transaction', async () => {
    const main = host.adapter();
    const committed = await insertNoteRow(main, { id: 'a-committed' });
    const other = host.adapter('note-writer');
    const handle = await other.beginTransaction();
    await other.executeInTransaction(
      handle,
      "INSERT INTO entities (id, kind, title, body, created_at, updated_at, device_id, local_seq) VALUES ('b-pending', 'note', 't', '', 1, 1, 'd', 1)",
    );

    // The copy reads like any reader: it neither waits for the writer nor stops it.
    await backupDatabaseDaily(main, options);
    await other.commitTransaction(handle);

    expect(await listing()).toEqual(['backup-2026-03-07.db']);
    expect(await noteIdsIn(path.join(backups, 'backup-2026-03-07.db'))).toEqual([committed]);
  });

  it('writes one copy a day: a second start neither writes nor prunes', async () => {
    const main = host.adapter();
    const older = Array.from({ length: 8 }, (_, i) => `backup-2026-02-${String(10 + i).padStart(2, '0')}.db`);
    await seed(older);
    await backupDatabaseDaily(main, options);
    const first = await fs.stat(path.join(backups, 'backup-2026-03-07.db'));
    expect(await listing()).toHaveLength(7);

    await seed(['backup-2026-01-01.db']);
    await backupDatabaseDaily(main, options);

    const second = await fs.stat(path.join(backups, 'backup-2026-03-07.db'));
    expect(second.mtimeMs).toBe(first.mtimeMs);
    expect(await listing()).toContain('backup-2026-01-01.db');
    expect(await listing()).toHaveLength(8);
  });

  it('keeps the seven newest copies and never touches other files', async () => {
    const main = host.adapter();
    const older = [
      'backup-2025-12-31.db',
      'backup-2026-01-15.db',
      'backup-2026-02-01.db',
      'backup-2026-02-02.db',
      'backup-2026-02-03.db',
      'backup-2026-03-01.db',
      'backup-2026-03-05.db',
      'backup-2026-03-06.db',
    ];
    const others = ['notes-copy.db', 'backup-2026-3-1.db', 'README.txt'];
    await seed([...older, ...others]);

    await backupDatabaseDaily(main, options);

    expect(await listing()).toEqual(
      [
        'backup-2026-02-01.db',
        'backup-2026-02-02.db',
        'backup-2026-02-03.db',
        'backup-2026-03-01.db',
        'backup-2026-03-05.db',
        'backup-2026-03-06.db',
        'backup-2026-03-07.db',
        ...others,
      ].sort(),
    );
  });

  it('deletes leftover temporary copies even when today’s copy exists', async () => {
    const main = host.adapter();
    await seed(['backup-2026-03-07.db', 'backup-2026-03-06.tmp', 'backup-2026-03-07.tmp', 'keep.tmp']);

    await backupDatabaseDaily(main, options);

    expect(await listing()).toEqual(['backup-2026-03-07.db', 'keep.tmp']);
    expect(await fs.readFile(path.join(backups, 'backup-2026-03-07.db'), 'utf8')).toBe('old backup-2026-03-07.db');
  });

  it('leaves the previous copies and no temporary file when the copy cannot be written', async () => {
    const main = host.adapter();
    // The database writes copies only into the backups folder beside it: any other folder is refused.
    const elsewhere = path.join(host.dataHome, 'elsewhere');
    const previous = ['backup-2026-03-05.db', 'backup-2026-03-06.db'];
    await seed(previous, elsewhere);

    await expect(backupDatabaseDaily(main, { ...options, backupsDir: async () => elsewhere })).rejects.toThrow(/VACUUM INTO/);

    expect(await listing(elsewhere)).toEqual(previous);
    for (const name of previous) expect(await fs.readFile(path.join(elsewhere, name), 'utf8')).toBe(`old ${name}`);
  });

  it('removes a complete temporary copy that could not take its name', async () => {
    const main = host.adapter();
    await seed(['backup-2026-03-06.db']);
    vi.spyOn(main, 'renameFile').mockRejectedValue(new Error('rename refused'));

    await expect(backupDatabaseDaily(main, options)).rejects.toThrow('rename refused');

    expect(await listing()).toEqual(['backup-2026-03-06.db']);
  });

  it('runs through a plain statement, not inside a transaction', async () => {
    const main = host.adapter();
    const begin = vi.spyOn(main, 'beginTransaction');
    const execute = vi.spyOn(main, 'execute');

    await backupDatabaseDaily(main, options);

    expect(begin).not.toHaveBeenCalled();
    expect(execute).toHaveBeenCalledWith('VACUUM INTO ?', [`${backups}/backup-2026-03-07.tmp`]);
  });

  it('does nothing outside the desktop runtime', async () => {
    const main = host.adapter();
    const info = vi.spyOn(console, 'info').mockImplementation(() => undefined);

    await backupDatabaseDaily(main, { ...options, desktop: false });

    expect(info).toHaveBeenCalledWith('notes.db backup skipped in browser dev mode (no real file on disk)');
    await expect(fs.access(backups)).rejects.toThrow();
  });

  it("by default writes into the backups folder of the program's data folder, as the adapter resolves it", async () => {
    await backupDatabaseDaily(host.adapter(), { now: () => TODAY });

    expect(await listing(path.join(host.dataDir, 'backups'))).toEqual(['backup-2026-03-07.db']);
  });

  it('at boot only logs a failure', async () => {
    const main = host.adapter();
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await expect(runDailyBackup(main, { ...options, backupsDir: async () => path.join(host.dataHome, 'nope') })).resolves.toBeUndefined();
    expect(errors).toHaveBeenCalledWith('notes.db backup failed', expect.any(Error));
  });
});
