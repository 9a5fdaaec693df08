import { afterEach, describe, expect, it } from 'vitest';
import { SqlJsPlatformAdapter } from '../../platform/adapter/sqlJs';
import type { PlatformAdapter, Row } from '../../platform/adapter/types';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { runInTransaction } from '../db/transaction';
import { DEFAULT_MIGRATIONS, readSchemaVersion, runMigrations, type Migration } from './migrations';

const NEWER_THAN_CODE_7_6 = [
  '[migrations] database schema_version = 7, а этот код знает миграции только до версии 6 — база НОВЕЕ кода, и применять к ней нечего.',
  'Такая база либо прошла сквош списка миграций, либо создана сборкой с более длинным списком миграций.',
  'Молча продолжать работу со схемой более ранней формы нельзя (например, без CHECK-пары is_deleted / deleted_at).',
  'Сбросьте базу или запустите ту сборку, которая её создала.',
].join('\n');

const JOURNAL_BEHIND_5_6 = [
  '[migrations] База ведётся журналом миграций SQL-сервиса (_migrations) и стоит на версии 5, но список страницы ' +
    'содержит миграцию 6 ("saved_filter_sort_auto"), которую SQL-сервис не применил.',
  'Возможные причины (страница не может их различить):',
  '1) миграция ещё не запускалась на этой базе: её применяет только приложение, при первой загрузке базы ' +
    '(скрипт вне приложения этого не делает);',
  '2) миграция упала внутри SQL-сервиса и была откачена: настоящая ошибка показана при запуске ' +
    '(записанный сбой первой загрузки), база цела;',
  '3) список миграций страницы длиннее списка хоста: в список хоста нужно добавить миграцию той же версии.',
  'Ни в одном из этих случаев применить миграцию со страницы нельзя: запись попала бы только в meta, ' +
    'и следующий запуск применил бы миграцию снова.',
].join('\n');

let hosts: SqlHost[] = [];

async function desktop(migrations?: number): Promise<PlatformAdapter> {
  const host = await startSqlHost(migrations === undefined ? {} : { migrations });
  hosts.push(host);
  return host.adapter();
}

const sleep = (ms: number): Promise<void> => new Promise((resolve) => setTimeout(resolve, ms));

async function development(): Promise<SqlJsPlatformAdapter> {
  const adapter = new SqlJsPlatformAdapter();
  await adapter.openDatabase();
  return adapter;
}

afterEach(async () => {
  await Promise.all(hosts.map((h) => h.stop()));
  hosts = [];
});

async function meta(adapter: PlatformAdapter): Promise<Record<string, string>> {
  const rows = await adapter.select('SELECT key, value FROM meta ORDER BY key');
  return Object.fromEntries(rows.map((r) => [String(r['key']), String(r['value'])]));
}

async function journal(adapter: PlatformAdapter): Promise<Row[]> {
  return adapter.select('SELECT version, success FROM _migrations ORDER BY version');
}

/** The schema as SQLite records it, without the SQL service's journal. */
async function schema(adapter: PlatformAdapter): Promise<Row[]> {
  return adapter.select("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE tbl_name <> '_migrations' ORDER BY type, name");
}

describe('runMigrations on the desktop (the SQL service keeps the journal)', () => {
  it('applies nothing on a migrated database and copies the journal version into meta', async () => {
    const adapter = await desktop();
    expect((await meta(adapter))['schema_version']).toBe('1');
    const before = await schema(adapter);

    expect(await runMigrations(adapter)).toEqual({ fromVersion: 6, toVersion: 6, appliedVersions: [] });
    expect(await meta(adapter)).toEqual({
      backdrop_v3_flag_without_path: '0',
      backdrop_v3_path_without_flag: '0',
      local_seq_counter: '0',
      schema_version: '6',
      sti_v2_unpinned_archived_drawings: '0',
      sti_v2_unpinned_archived_notes: '0',
    });
    expect(await schema(adapter)).toEqual(before);
    expect(await journal(adapter)).toHaveLength(6);
  });

  it('refuses when the journal is behind the list, writing only the schema version', async () => {
    const adapter = await desktop(5);
    await adapter.execute(
      "INSERT INTO saved_filters (id, name, sort_by, sort_direction, created_at, updated_at, device_id, local_seq) VALUES ('f', 'F', 'created_at', 'desc', 1, 1, 'd', 1)",
    );

    const refusal = runMigrations(adapter);
    await expect(refusal).rejects.toThrow(expect.objectContaining({ message: JOURNAL_BEHIND_5_6 }));
    expect((await meta(adapter))['schema_version']).toBe('5');
    expect(await journal(adapter)).toHaveLength(5);
    expect(await adapter.select("SELECT sort_by FROM saved_filters WHERE id = 'f'")).toEqual([{ sort_by: 'created_at' }]);
  });

  it('refuses a database newer than the list', async () => {
    const adapter = await desktop();
    await adapter.execute(
      "INSERT INTO _migrations (version, description, success, checksum, execution_time) VALUES (7, 'later', 1, x'00', 0)",
    );
    await expect(runMigrations(adapter)).rejects.toThrow(expect.objectContaining({ message: NEWER_THAN_CODE_7_6 }));
    expect((await meta(adapter))['schema_version']).toBe('7');
  });

  it('copies the version in its turn while other windows write back to back', async () => {
    // SQLite's own wait for the lock is shorter than each writer holds it: only the write turn
    // lets the copy through.
    const host = await startSqlHost({ busyTimeoutMs: 50 });
    hosts.push(host);
    const main = host.adapter('main');
    await main.openDatabase();
    let writing = true;
    const written = new Set<string>();
    const writers = ['note-a', 'note-b', 'note-c'].map(async (label) => {
      const page = host.adapter(label);
      let n = 0;
      while (writing) {
        await runInTransaction(page, async (tx) => {
          await tx.execute("INSERT INTO tags (id, name, created_at, updated_at, device_id, local_seq) VALUES (?, ?, 1, 1, 'd', 1)", [
            `${label}-${n}`,
            `${label}-${n}`,
          ]);
          await sleep(100);
        });
        n += 1;
        written.add(label);
      }
    });
    // Every writer is in its stride before the copy asks for its turn.
    while (written.size < 3) await sleep(10);
    const outcome = await runMigrations(main).finally(() => {
      writing = false;
    });
    await Promise.all(writers);
    expect(outcome).toEqual({ fromVersion: 6, toVersion: 6, appliedVersions: [] });
    expect((await meta(main))['schema_version']).toBe('6');
  });

  it('ignores journal rows that did not succeed when copying the version', async () => {
    const adapter = await desktop(4);
    await adapter.execute(
      "INSERT INTO _migrations (version, description, success, checksum, execution_time) VALUES (5, 'drawing_title_fts', 0, x'00', -1)",
    );
    await expect(runMigrations(adapter, DEFAULT_MIGRATIONS.slice(0, 4))).resolves.toEqual({
      fromVersion: 4,
      toVersion: 4,
      appliedVersions: [],
    });
    expect((await meta(adapter))['schema_version']).toBe('4');
  });
});

describe('runMigrations in development mode (no journal)', () => {
  it('takes an empty database to version 6 with foreign keys on, then has nothing to do', async () => {
    const adapter = await development();
    expect(await runMigrations(adapter)).toEqual({ fromVersion: 0, toVersion: 6, appliedVersions: [1, 2, 3, 4, 5, 6] });
    expect(await adapter.select('PRAGMA foreign_keys')).toEqual([{ foreign_keys: 1 }]);
    expect(await meta(adapter)).toMatchObject({ schema_version: '6', local_seq_counter: '0', sti_v2_unpinned_archived_notes: '0' });
    expect(await adapter.select('PRAGMA foreign_key_check')).toEqual([]);
    expect(await runMigrations(adapter)).toEqual({ fromVersion: 6, toVersion: 6, appliedVersions: [] });
  });

  it('builds the same schema and meta rows as the host', async () => {
    const host = await desktop();
    await runMigrations(host);
    const dev = await development();
    await runMigrations(dev);

    const devSchema = await schema(dev);
    expect(devSchema.map((r) => r['name'])).toEqual(expect.arrayContaining(['entities', 'entity_tags', 'drawing_export_files']));
    // Beside the migrations the host ensures its supporting indexes.
    const hostSchema = await schema(host);
    const hostOnly = hostSchema.filter((r) => !devSchema.some((d) => d['name'] === r['name']));
    expect(hostOnly.map((r) => r['name'])).toEqual([
      'idx_drawing_annotations_drawing_id_fk',
      'idx_entities_archive_created',
      'idx_entities_conflict_of_id_fk',
      'idx_entities_drawing_ids',
      'idx_entities_empty_unchanged',
      'idx_entities_live_created',
      'idx_entities_live_position',
      'idx_entities_note_keys',
      'idx_entities_note_place_created',
      'idx_entities_parent_id_fk',
      'idx_entities_trash_deleted',
    ]);
    expect(devSchema).toEqual(hostSchema.filter((r) => !hostOnly.includes(r)));
    expect(await meta(dev)).toEqual(await meta(host));
  });

  it('carries data of an older database through the table rebuilds with foreign keys on', async () => {
    const adapter = await development();
    expect(await runMigrations(adapter, DEFAULT_MIGRATIONS.slice(0, 1))).toEqual({
      fromVersion: 0,
      toVersion: 1,
      appliedVersions: [1],
    });
    const stamps = "1, 1, 'dev', 1";
    for (const sql of [
      `INSERT INTO notes (id, title, content, is_pinned, is_archived, created_at, updated_at, device_id, local_seq) VALUES ('n1', 'One', 'body', 1, 1, ${stamps})`,
      `INSERT INTO notes (id, title, content, created_at, updated_at, device_id, local_seq) VALUES ('n2', 'Two', '', ${stamps})`,
      `INSERT INTO tasks (id, note_id, text, created_at, updated_at, device_id, local_seq) VALUES ('t1', 'n1', 'do', ${stamps})`,
      `INSERT INTO tags (id, name, created_at, updated_at, device_id, local_seq) VALUES ('g1', 'tag', ${stamps})`,
      `INSERT INTO note_tags (note_id, tag_id, created_at, updated_at, device_id, local_seq) VALUES ('n1', 'g1', ${stamps})`,
      'INSERT INTO notes_fts (rowid, note_id, title, content) SELECT rowid, id, title, content FROM notes',
      'INSERT INTO tasks_fts (rowid, task_id, text) SELECT rowid, id, text FROM tasks',
    ]) {
      await adapter.execute(sql);
    }

    expect(await runMigrations(adapter)).toEqual({ fromVersion: 1, toVersion: 6, appliedVersions: [2, 3, 4, 5, 6] });
    expect(await adapter.select('SELECT id, kind, parent_id, is_pinned, is_archived FROM entities ORDER BY rowid')).toEqual([
      { id: 'n1', kind: 'note', parent_id: null, is_pinned: 0, is_archived: 1 },
      { id: 'n2', kind: 'note', parent_id: null, is_pinned: 0, is_archived: 0 },
      { id: 't1', kind: 'task', parent_id: 'n1', is_pinned: 0, is_archived: 0 },
    ]);
    expect(await adapter.select('SELECT entity_id, tag_id FROM entity_tags')).toEqual([{ entity_id: 'n1', tag_id: 'g1' }]);
    expect((await meta(adapter))['sti_v2_unpinned_archived_notes']).toBe('1');
    expect(await adapter.select('PRAGMA foreign_key_check')).toEqual([]);
    // The references now point at the rebuilt tables: deleting the note takes its tag link along.
    await adapter.execute("DELETE FROM entities WHERE id = 'n1'");
    expect(await adapter.select('SELECT count(*) AS n FROM entity_tags')).toEqual([{ n: 0 }]);
  });

  it('rolls a failing migration back whole and applies it once it is fixed', async () => {
    const adapter = await development();
    const one: Migration = {
      version: 1,
      description: 'one',
      statements: ['CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)'],
    };
    const broken: Migration = { version: 2, description: 'two', statements: ['CREATE TABLE extra (a)', 'INSERT INTO nowhere VALUES (1)'] };
    await expect(runMigrations(adapter, [one, broken])).rejects.toThrow(
      /^\[migrations\] migration 2 \("two"\) failed: .*no such table: nowhere/,
    );
    expect(await adapter.select("SELECT name FROM sqlite_master WHERE name = 'extra'")).toEqual([]);
    expect(await readSchemaVersion(adapter)).toBe(1);

    const fixed: Migration = { ...broken, statements: ['CREATE TABLE extra (a)'] };
    // The list may come in any order; it is applied by version.
    expect(await runMigrations(adapter, [fixed, one])).toEqual({ fromVersion: 1, toVersion: 2, appliedVersions: [2] });
  });

  it('refuses a database newer than the list', async () => {
    const adapter = await development();
    await runMigrations(adapter);
    await adapter.execute("UPDATE meta SET value = '7' WHERE key = 'schema_version'");
    await expect(runMigrations(adapter)).rejects.toThrow(expect.objectContaining({ message: NEWER_THAN_CODE_7_6 }));
  });

  it('refuses a database when the list is empty and the database is not', async () => {
    const adapter = await development();
    await runMigrations(adapter, DEFAULT_MIGRATIONS.slice(0, 1));
    await expect(runMigrations(adapter, [])).rejects.toThrow(
      '[migrations] database schema_version = 1, а этот код знает миграции только до версии 0 —',
    );
  });
});

describe('readSchemaVersion', () => {
  it.each<[string, string[], number]>([
    ['no meta table', [], 0],
    ['no schema_version row', ['CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)'], 0],
    ['a value that is not text', ['CREATE TABLE meta (key, value)', "INSERT INTO meta VALUES ('schema_version', 5)"], 0],
    ['a decimal text', ['CREATE TABLE meta (key, value)', "INSERT INTO meta VALUES ('schema_version', '12')"], 12],
  ])('%s', async (_name, setup, expected) => {
    const adapter = await development();
    for (const sql of setup) await adapter.execute(sql);
    expect(await readSchemaVersion(adapter)).toBe(expected);
  });

  it.each<[string, string[], string | RegExp]>([
    ['another database error', ['CREATE TABLE meta (key TEXT)'], /no such column: value/],
    [
      'a text that is not a number',
      ['CREATE TABLE meta (key, value)', "INSERT INTO meta VALUES ('schema_version', '6a')"],
      '[migrations] meta schema_version is not a decimal integer: "6a"',
    ],
  ])('passes on %s', async (_name, setup, message) => {
    const adapter = await development();
    for (const sql of setup) await adapter.execute(sql);
    await expect(readSchemaVersion(adapter)).rejects.toThrow(message);
  });

  it('reads the host database, treating its "no such table" error as version 0', async () => {
    const adapter = await desktop();
    expect(await readSchemaVersion(adapter)).toBe(1);
    await adapter.execute('DROP TABLE meta');
    expect(await readSchemaVersion(adapter)).toBe(0);
  });
});
