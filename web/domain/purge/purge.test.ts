import * as fs from 'node:fs/promises';
import * as path from 'node:path';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { countTrash, purgeEntities, purgeShownTrash, purgeTrash } from './purge';
import { purgeDrawingFiles } from './drawingFiles';
import { TOMBSTONE_RETENTION_MS } from './tombstoneGc';
import {
  count,
  insertAnnotation,
  insertEntity,
  insertEntityTag,
  insertExportRecord,
  insertNoteLink,
  insertTag,
  recordingAdapter,
  restoreEntity,
  trashEntity,
} from './testRows';

const host = setUpSqlHost();

afterEach(() => {
  vi.restoreAllMocks();
});

const exists = (adapter: HostAdapter, id: string) => count(adapter, 'SELECT COUNT(*) FROM entities WHERE id = ?', [id]);
const eventNames = (adapter: HostAdapter) => adapter.sentEvents.map((e) => e.name);
const eventOf = (adapter: HostAdapter, name: string) => adapter.sentEvents.find((e) => e.name === name)?.payload;

async function touch(file: string): Promise<void> {
  await fs.mkdir(path.dirname(file), { recursive: true });
  await fs.writeFile(file, 'x');
}

async function present(file: string): Promise<boolean> {
  return fs.access(file).then(
    () => true,
    () => false,
  );
}

describe('trash and restore', () => {
  it('counts the trash of each kind as rows come and go', async () => {
    const main = host.adapter();
    const before = { note: 0, task: 0, drawing: 0 };
    for (const kind of ['note', 'task', 'drawing'] as const) before[kind] = await countTrash(main, { kind });

    const ids = {
      note: await insertEntity(main, 'note'),
      task: await insertEntity(main, 'task'),
      drawing: await insertEntity(main, 'drawing'),
    };
    for (const kind of ['note', 'task', 'drawing'] as const) {
      await trashEntity(main, ids[kind]);
      expect(await countTrash(main, { kind })).toBe(before[kind] + 1);
      await restoreEntity(main, ids[kind]);
      expect(await countTrash(main, { kind })).toBe(before[kind]);
    }
  });

  it('counts the trashed tasks of one note, conflict copies included', async () => {
    const main = host.adapter();
    const note = await insertEntity(main, 'note');
    await insertEntity(main, 'task', { parentId: note, trashedAt: 1 });
    await insertEntity(main, 'task', { parentId: note, trashedAt: 1, conflictCopy: true });
    await insertEntity(main, 'task', { parentId: note });
    await insertEntity(main, 'task', { trashedAt: 1 });
    expect(await countTrash(main, { kind: 'task', parentId: note })).toBe(2);
  });

  it('never purges what was restored', async () => {
    const main = host.adapter();
    const ids = [await insertEntity(main, 'note'), await insertEntity(main, 'task')];
    for (const id of ids) await trashEntity(main, id);
    for (const id of ids) await restoreEntity(main, id);
    expect(await purgeEntities(main, ids)).toEqual([]);
    for (const id of ids) expect(await exists(main, id)).toBe(1);
    expect(main.sentEvents).toEqual([]);
  });
});

describe('purgeEntities', () => {
  it('ignores live and unknown ids and sends nothing', async () => {
    const main = host.adapter();
    const live = await insertEntity(main, 'note');
    expect(await purgeEntities(main, [live, 'no-such-id'])).toEqual([]);
    expect(await exists(main, live)).toBe(1);
    expect(main.sentEvents).toEqual([]);
  });

  it('answers an empty list for no ids without opening a transaction', async () => {
    const { adapter, statements } = recordingAdapter(host.adapter());
    const begin = vi.spyOn(adapter, 'beginTransaction');
    expect(await purgeEntities(adapter, [])).toEqual([]);
    expect(begin).not.toHaveBeenCalled();
    expect(statements).toEqual([]);
  });

  it('purges a trashed note and task and tells the other windows', async () => {
    const main = host.adapter();
    const note = await insertEntity(main, 'note', { trashedAt: 5 });
    const task = await insertEntity(main, 'task', { trashedAt: 5 });
    const purged = await purgeEntities(main, [note, task, note]);
    expect(purged).toEqual(
      expect.arrayContaining([
        { id: note, kind: 'note' },
        { id: task, kind: 'task' },
      ]),
    );
    expect(purged).toHaveLength(2);
    expect(await exists(main, note)).toBe(0);
    expect(await exists(main, task)).toBe(0);
    expect(eventNames(main)).toEqual(['notes-changed', 'tasks-changed']);
    expect(eventOf(main, 'notes-changed')).toEqual({ sourceWindowLabel: 'main', membership: [note], purged: [note] });
  });

  it('leaves the tasks of a purged note live without a note and unresolves links to it', async () => {
    const main = host.adapter();
    const note = await insertEntity(main, 'note', { title: 'Plans', trashedAt: 5 });
    const other = await insertEntity(main, 'note');
    const task = await insertEntity(main, 'task', { parentId: note });
    await insertNoteLink(main, other, note, 'Plans');
    await insertNoteLink(main, note, other, 'Other');
    const tag = await insertTag(main);
    await insertEntityTag(main, note, tag);
    const before = await main.select('SELECT updated_at, local_seq, device_id FROM entities WHERE id = ?', [task]);

    await purgeEntities(main, [note]);

    const after = await main.select('SELECT parent_id, is_deleted, updated_at, local_seq, device_id FROM entities WHERE id = ?', [task]);
    expect(after).toEqual([{ parent_id: null, is_deleted: 0, ...before[0] }]);
    expect(await main.select('SELECT target_note_id, target_title_raw FROM note_links WHERE source_note_id = ?', [other])).toEqual([
      { target_note_id: null, target_title_raw: 'Plans' },
    ]);
    expect(await count(main, 'SELECT COUNT(*) FROM note_links WHERE source_note_id = ?', [note])).toBe(0);
    expect(await count(main, 'SELECT COUNT(*) FROM entity_tags WHERE entity_id = ?', [note])).toBe(0);
    expect(await count(main, 'SELECT COUNT(*) FROM tags WHERE id = ?', [tag])).toBe(1);
    expect(eventNames(main)).toEqual(['notes-changed', 'tasks-changed']);
    expect(eventOf(main, 'notes-changed')).toEqual({
      sourceWindowLabel: 'main',
      membership: [note],
      linksChanged: true,
      purged: [note],
    });
  });

  it('refuses a drawing without a drawingsDir resolver and purges nothing of the call', async () => {
    const main = host.adapter();
    const note = await insertEntity(main, 'note', { trashedAt: 5 });
    const drawing = await insertEntity(main, 'drawing', { trashedAt: 5 });
    await expect(purgeEntities(main, [note, drawing])).rejects.toThrow(
      `domain/purge: among the ids to purge there is a drawing (${drawing}), but no drawingsDir resolver was passed — purging the row without its files would leave an orphan on disk nobody can attribute`,
    );
    expect(await exists(main, note)).toBe(1);
    expect(await exists(main, drawing)).toBe(1);
    expect(main.sentEvents).toEqual([]);
  });

  it('refuses ids that are not texts before touching the database', async () => {
    const main = host.adapter();
    await expect(purgeEntities(main, [42 as unknown as string])).rejects.toThrow('domain/purge: an id to purge must be a text, got 42');
  });

  it('purges 1,234 notes in the statements it takes for two', async () => {
    const main = host.adapter();
    const purgeSome = async (n: number) => {
      const prefix = `bulk-${n}-${Date.now()}-`;
      await main.execute(
        `WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < ?)
         INSERT INTO entities (id, kind, title, body, is_deleted, deleted_at, created_at, updated_at, device_id, local_seq)
         SELECT ? || n, 'note', 't', 'b', 1, 5, 1, 1, 'test-device', 1 FROM seq`,
        [n, prefix],
      );
      const ids = Array.from({ length: n }, (_, i) => `${prefix}${i + 1}`);
      const { adapter, statements } = recordingAdapter(main);
      expect(await purgeEntities(adapter, ids)).toEqual(ids.map((id) => ({ id, kind: 'note' })));
      expect(await count(main, "SELECT COUNT(*) FROM entities WHERE id LIKE ? || '%'", [prefix])).toBe(0);
      return statements.map((s) => s.sql);
    };
    expect(await purgeSome(1234)).toEqual(await purgeSome(2));
  });
});

describe('purging drawings and their files', () => {
  async function drawingWithFiles(main: HostAdapter, dir: string) {
    const id = await insertEntity(main, 'drawing', { trashedAt: 5 });
    const files = {
      backdrop: path.join(dir, `${id}.png`),
      draft: path.join(dir, 'drafts', `${id}.json`),
      thumbnail: path.join(dir, 'thumbs-v3', `${id}.3.light.jpg`),
      legacyThumbnail: path.join(dir, 'thumbs-v3', `${id}.2.png`),
    };
    for (const file of Object.values(files)) await touch(file);
    return { id, files };
  }

  it('deletes the rows, annotations, export records and then the files, and tells the other windows', async () => {
    const main = host.adapter();
    const dir = path.join(host.dataDir, 'drawings-a');
    const { id, files } = await drawingWithFiles(main, dir);
    const keep = [
      path.join(dir, 'thumbs-v3', 'other-drawing.3.any.jpg'),
      path.join(dir, 'notes.txt'),
      path.join(dir, 'drafts', `${id}.json.bak`),
    ];
    for (const file of keep) await touch(file);
    await insertAnnotation(main, id);
    await insertAnnotation(main, id, { deletedAt: 3 });
    await insertExportRecord(main, id, 'folder-a', `${id}.png`);

    // Each deletion looks at the database first: the row must be gone already.
    const rowsAtDeletion: number[] = [];
    const observed = Object.create(main) as HostAdapter;
    observed.deleteFile = async (file) => {
      rowsAtDeletion.push(await exists(main, id));
      return main.deleteFile(file);
    };

    expect(await purgeEntities(observed, [id], { drawingsDir: async () => dir })).toEqual([{ id, kind: 'drawing' }]);

    expect(rowsAtDeletion).toEqual([0, 0, 0, 0]);
    for (const file of Object.values(files)) expect(await present(file)).toBe(false);
    for (const file of keep) expect(await present(file)).toBe(true);
    expect(await count(main, 'SELECT COUNT(*) FROM drawing_annotations WHERE drawing_id = ?', [id])).toBe(0);
    expect(await count(main, 'SELECT COUNT(*) FROM drawing_export_files WHERE drawing_id = ?', [id])).toBe(0);
    expect(eventNames(main)).toEqual(['notes-changed', 'entities-changed']);
    expect(eventOf(main, 'notes-changed')).toEqual({ sourceWindowLabel: 'main', purged: [id] });
    expect(eventOf(main, 'entities-changed')).toEqual({
      sourceWindowLabel: 'main',
      changes: [{ kind: 'drawing', id, change: 'purged' }],
    });
  });

  it('keeps the purge when a file cannot be deleted, and goes on with the other files', async () => {
    const main = host.adapter();
    const dir = path.join(host.dataDir, 'drawings-b');
    const { id, files } = await drawingWithFiles(main, dir);
    // A backdrop path that is a folder with content cannot be removed as a file.
    await fs.rm(files.backdrop);
    await touch(path.join(files.backdrop, 'inside'));
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);

    expect(await purgeEntities(main, [id], { drawingsDir: () => dir })).toEqual([{ id, kind: 'drawing' }]);

    expect(await exists(main, id)).toBe(0);
    expect(await present(files.draft)).toBe(false);
    expect(await present(files.thumbnail)).toBe(false);
    expect(errors).toHaveBeenCalledWith(
      `domain/drawingTrash: purgeDrawingFiles (backdrop) — failed to delete ${dir}/${id}.png`,
      expect.anything(),
    );
  });

  it.each([
    ['throws', () => Promise.reject(new Error('no folder'))],
    ['answers null', () => null],
  ])('keeps the purge and every file when the resolver %s', async (_case, resolver) => {
    const main = host.adapter();
    const dir = path.join(host.dataDir, `drawings-${_case.replace(' ', '-')}`);
    const { id, files } = await drawingWithFiles(main, dir);
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);

    expect(await purgeEntities(main, [id], { drawingsDir: resolver })).toEqual([{ id, kind: 'drawing' }]);

    expect(await exists(main, id)).toBe(0);
    for (const file of Object.values(files)) expect(await present(file)).toBe(true);
    if (_case === 'throws')
      expect(errors).toHaveBeenCalledWith('domain/purge: resolving drawingsDir after purge failed', expect.any(Error));
  });

  it('leaves every file of a drawing whose row exists', async () => {
    const main = host.adapter();
    const dir = path.join(host.dataDir, 'drawings-c');
    const { id, files } = await drawingWithFiles(main, dir);
    await restoreEntity(main, id);
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);

    await purgeDrawingFiles(main, { id }, dir);

    for (const file of Object.values(files)) expect(await present(file)).toBe(true);
    expect(errors).toHaveBeenCalledWith(`domain/drawingTrash: purgeDrawingFiles — строка рисунка ${id} ещё существует, файлы не тронуты`);
  });

  it('never builds a path from an id that is no file name', async () => {
    const main = host.adapter();
    const dir = path.join(host.dataDir, 'drawings-d', 'inner');
    const outside = path.join(host.dataDir, 'drawings-d', 'victim.png');
    await touch(outside);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await purgeDrawingFiles(main, { id: '../victim' }, dir);
    expect(await present(outside)).toBe(true);
  });
});

describe('emptying the trash', () => {
  const own = setUpSqlHost();

  it('purges the trashed tasks of one note only', async () => {
    const main = own.adapter();
    const note = await insertEntity(main, 'note');
    const mine = [
      await insertEntity(main, 'task', { parentId: note, trashedAt: 1 }),
      await insertEntity(main, 'task', { parentId: note, trashedAt: 2 }),
    ];
    const liveOfNote = await insertEntity(main, 'task', { parentId: note });
    const elsewhere = await insertEntity(main, 'task', { trashedAt: 1 });

    const purged = await purgeTrash(main, { kind: 'task', parentId: note });

    expect(purged.map((t) => t.id).sort()).toEqual([...mine].sort());
    expect(purged.every((t) => t.kind === 'task')).toBe(true);
    expect(await exists(main, liveOfNote)).toBe(1);
    expect(await exists(main, elsewhere)).toBe(1);
    expect(eventNames(main)).toEqual(['tasks-changed']);
  });

  it('runs the tombstone clean-up only when something was purged', async () => {
    const main = own.adapter();
    const old = Date.now() - TOMBSTONE_RETENTION_MS - 1000;
    const tag = await insertTag(main, { deletedAt: old });

    await purgeTrash(main, { kind: 'drawing' }, { drawingsDir: () => null });
    expect(await count(main, 'SELECT COUNT(*) FROM tags WHERE id = ?', [tag])).toBe(1);

    const note = await insertEntity(main, 'note', { trashedAt: 1 });
    expect(await purgeTrash(main, { kind: 'note' })).toEqual([{ id: note, kind: 'note' }]);
    expect(await count(main, 'SELECT COUNT(*) FROM tags WHERE id = ?', [tag])).toBe(0);
  });

  it('purges only the shown trashed ids, then cleans up', async () => {
    const main = own.adapter();
    const old = Date.now() - TOMBSTONE_RETENTION_MS - 1000;
    const tag = await insertTag(main, { deletedAt: old });
    const shown = await insertEntity(main, 'note', { trashedAt: 1 });
    const hidden = await insertEntity(main, 'note', { trashedAt: 1 });

    expect(await purgeShownTrash(main, [shown])).toEqual([{ id: shown, kind: 'note' }]);

    expect(await exists(main, hidden)).toBe(1);
    expect(await count(main, 'SELECT COUNT(*) FROM tags WHERE id = ?', [tag])).toBe(0);
  });

  it('logs a failed clean-up after an emptied trash and still answers the purge', async () => {
    const main = own.adapter();
    const note = await insertEntity(main, 'note', { trashedAt: 1 });
    const failing = Object.create(main) as HostAdapter;
    failing.selectInTransaction = async (handle, sql, params) => {
      if (sql.includes('FROM entity_tags WHERE is_deleted = 1')) throw new Error('clean-up broke');
      return main.selectInTransaction(handle, sql, params);
    };
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);

    expect(await purgeTrash(failing, { kind: 'note' })).toContainEqual({ id: note, kind: 'note' });

    expect(await exists(main, note)).toBe(0);
    expect(errors).toHaveBeenCalledWith('domain/purge: tombstone GC after purgeTrash failed', expect.any(Error));
  });

  it('refuses an unknown trash kind', async () => {
    await expect(purgeTrash(own.adapter(), { kind: 'tag' as 'note' })).rejects.toThrow('domain/purge: unknown trash kind "tag"');
  });
});
