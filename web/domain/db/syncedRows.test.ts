import { beforeAll, describe, expect, it } from 'vitest';
import { freshId, insertNoteRow } from '../../test/fixtures';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { chipConditions, dateRangeCondition, kindInPlacesPredicate, kindPredicate, liveKindPredicate } from './listPredicates';
import { archivePayload, forEachChunk, pinPayload, toCamelRow, writeSyncedRow, type SyncPayload } from './syncedRows';
import { runInTransaction } from './transaction';

const host = setUpSqlHost();
let db: HostAdapter;

beforeAll(() => {
  db = host.adapter();
});

async function readNote(id: string) {
  const rows = await db.select(
    'SELECT is_pinned, is_archived, archived_at, is_deleted, deleted_at, updated_at, device_id, local_seq FROM entities WHERE id = ?',
    [id],
  );
  return rows[0];
}

function write(
  id: string,
  set: SyncPayload | undefined,
  form: 'where' | 'revive-unguarded',
  trash: 'delete' | 'restore' | 'none',
  now: number,
) {
  return runInTransaction(db, (tx) =>
    writeSyncedRow(tx, 'this-device', { table: 'entities', where: 'id = ?', params: [id] }, { form, trash, now, set }),
  );
}

describe('writeSyncedRow', () => {
  it('archiving keeps an existing archived_at, stamps a live row and unarchiving clears it', async () => {
    const live = await insertNoteRow(db, { pinned: true, now: 10 });
    const archived = await insertNoteRow(db, { archived: true, now: 20 });
    await write(live, archivePayload(true), 'where', 'none', 500);
    await write(archived, archivePayload(true), 'where', 'none', 600);
    expect(await readNote(live)).toMatchObject({
      is_pinned: 0,
      is_archived: 1,
      archived_at: 500,
      updated_at: 500,
      device_id: 'this-device',
    });
    expect(await readNote(archived)).toMatchObject({ is_archived: 1, archived_at: 20, updated_at: 600 });
    await write(archived, archivePayload(false), 'where', 'none', 700);
    expect(await readNote(archived)).toMatchObject({ is_archived: 0, archived_at: null });
  });

  it('pinning an archived row unarchives it in the same update', async () => {
    const id = await insertNoteRow(db, { archived: true, now: 30 });
    await write(id, pinPayload(true), 'where', 'none', 800);
    expect(await readNote(id)).toMatchObject({ is_pinned: 1, is_archived: 0, archived_at: null });
  });

  it.each([
    { form: 'where' as const, touched: 0 },
    { form: 'revive-unguarded' as const, touched: 1 },
  ])('"restore" on a live row through "$form" touches $touched rows', async ({ form, touched }) => {
    const id = await insertNoteRow(db, { now: 40 });
    const before = await readNote(id);
    const { result } = await write(id, undefined, form, 'restore', 900);
    expect(result?.rowsAffected).toBe(touched);
    // A sequence number is taken either way.
    expect(result?.localSeq).toBeGreaterThan(0);
    expect((await readNote(id))?.['updated_at']).toBe(touched ? 900 : before?.['updated_at']);
  });

  it('trash delete stamps deleted_at and the guard keeps a trashed row from plain updates', async () => {
    const id = await insertNoteRow(db);
    await write(id, undefined, 'where', 'delete', 1000);
    expect(await readNote(id)).toMatchObject({ is_deleted: 1, deleted_at: 1000 });
    const { result } = await write(id, { sql: 'color = ?', params: ['red'] }, 'where', 'none', 1100);
    expect(result?.rowsAffected).toBe(0);
  });

  it('binds payload, lifecycle and trash parameters in their order, with the done pair', async () => {
    const id = freshId('task');
    await db.execute(
      "INSERT INTO entities (id, kind, body, t_is_done, created_at, updated_at, device_id, local_seq) VALUES (?, 'task', 'old', 0, 1, 1, 'd', 0)",
      [id],
    );
    const readTask = async () =>
      (await db.select('SELECT body, t_is_done, done_at, is_deleted, deleted_at, updated_at FROM entities WHERE id = ?', [id]))[0];
    const done = await write(id, { sql: 'body = ?', params: ['new'], lifecycle: { done: true } }, 'where', 'delete', 1200);
    expect(done.result?.rowsAffected).toBe(1);
    expect(await readTask()).toEqual({ body: 'new', t_is_done: 1, done_at: 1200, is_deleted: 1, deleted_at: 1200, updated_at: 1200 });
    await write(id, { sql: '', params: [], lifecycle: { done: false } }, 'where', 'restore', 1300);
    expect(await readTask()).toEqual({ body: 'new', t_is_done: 0, done_at: null, is_deleted: 0, deleted_at: null, updated_at: 1300 });
  });

  it('"read-first" lets the payload depend on the row and writes nothing for null or no row', async () => {
    const id = await insertNoteRow(db, { body: 'hello' });
    const run = (target: string, decide: (body: unknown) => SyncPayload | null) =>
      runInTransaction(db, (tx) =>
        writeSyncedRow(
          tx,
          'dev',
          { table: 'entities', where: 'id = ?', params: [target] },
          {
            form: 'read-first',
            columns: ['body'],
            set: (row) => decide(row['body']),
          },
        ),
      );
    const written = await run(id, (body) => ({ sql: 'body = ?', params: [`${String(body)}!`] }));
    expect(written.result?.row).toEqual({ body: 'hello' });
    expect((await db.select('SELECT body FROM entities WHERE id = ?', [id]))[0]).toEqual({ body: 'hello!' });
    expect((await run(id, () => null)).result).toBeNull();
    expect((await run('missing', () => ({ sql: 'body = 1', params: [] }))).result).toBeNull();
  });

  it('refuses an empty SET with the full explanation and rolls the transaction back', async () => {
    const id = await insertNoteRow(db);
    await expect(write(id, { sql: '', params: [] }, 'where', 'none', 5)).rejects.toThrow(
      `[writeSyncedRow] empty SET for \`entities\` WHERE id = ? (params ["${id}"], form 'where', trash 'none'): the caller passed no payload, no lifecycle transition, and the trash mode brings no SET fragment. A bare bump of updated_at/device_id/local_seq is refused — it would ship an unchanged row to sync. Nothing to write → return null from \`set\` ('read-first') or do not call the writer ('where').`,
    );
  });
});

describe('rows and id lists', () => {
  it('toCamelRow drops underscores before lower-case letters and digits only', () => {
    expect(toCamelRow({ conflict_of_note_id: 'a', local_seq: 1, a_1: 2, keep_Upper: 3, plain: null })).toEqual({
      conflictOfNoteId: 'a',
      localSeq: 1,
      a1: 2,
      keep_Upper: 3,
      plain: null,
    });
  });

  it('forEachChunk hands out 500, 500 and 234 ids in order', async () => {
    const ids = Array.from({ length: 1234 }, (_, i) => `n${i}`);
    const sizes: number[] = [];
    const seen: string[] = [];
    await forEachChunk(ids, async (chunk) => {
      sizes.push(chunk.length);
      seen.push(...chunk);
    });
    expect(sizes).toEqual([500, 500, 234]);
    expect(seen).toEqual(ids);
  });
});

describe('list predicates', () => {
  it.each([
    [kindPredicate('note'), "kind = 'note' AND is_conflict_copy = 0"],
    [kindPredicate('task', { prefix: 'e.', conflictCopies: 'include', place: 'trash' }), "e.kind = 'task' AND e.is_deleted = 1"],
    [kindPredicate('note', { place: 'archive' }), "kind = 'note' AND is_conflict_copy = 0 AND is_deleted = 0 AND is_archived = 1"],
    [liveKindPredicate('drawing', 'd.'), "d.kind = 'drawing' AND d.is_conflict_copy = 0 AND d.is_deleted = 0"],
    [
      kindInPlacesPredicate('note', ['live', 'trash']),
      "kind = 'note' AND is_conflict_copy = 0 AND ((is_deleted = 0 AND is_archived = 0) OR (is_deleted = 1))",
    ],
  ])('%s', (actual, expected) => {
    expect(actual).toBe(expected);
  });

  it('deduplicates chips: "all" gives one EXISTS per tag, any other match one with every tag', () => {
    const all = chipConditions('e', { tagIds: ['t1', 't1', 't2'], tagMatch: 'all' });
    expect(all.conditions).toHaveLength(2);
    expect(all.params).toEqual(['t1', 't2']);
    const any = chipConditions('e', { tagIds: ['t1', 't1', 't2'], tagMatch: 'any', colorKeys: ['red', 'blue', 'red'] });
    expect(any.conditions).toEqual([
      'EXISTS (SELECT 1 FROM entity_tags chip_et WHERE chip_et.entity_id = e.id AND chip_et.tag_id IN (?, ?) AND chip_et.is_deleted = 0)',
      'e.color IN (?, ?)',
    ]);
    expect(any.params).toEqual(['t1', 't2', 'red', 'blue']);
    expect(chipConditions('e', { colorKeys: ['red', 'blue'], colorMatch: 'single' })).toEqual({
      conditions: ['e.color = ?'],
      params: ['red'],
    });
  });

  it.each([
    [{ dateField: 'created_at', dateRangeFrom: 1, dateRangeTo: 2 }, ['e.created_at BETWEEN ? AND ?']],
    [{ dateField: 'updated_at', dateRangeFrom: 1 }, []],
    [{ dateField: 'title', dateRangeFrom: 1, dateRangeTo: 2 }, []],
  ])('date range %j', (chips, conditions) => {
    expect(dateRangeCondition('e', chips).conditions).toEqual(conditions);
  });

  it('chip conditions select the right rows on the real schema', async () => {
    const red = await insertNoteRow(db);
    await db.execute("UPDATE entities SET color = 'red' WHERE id = ?", [red]);
    const tag = freshId('tag');
    await db.execute("INSERT INTO tags (id, name, created_at, updated_at, device_id, local_seq) VALUES (?, ?, 1, 1, 'd', 1)", [tag, tag]);
    await db.execute(
      "INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq) VALUES (?, ?, 1, 1, 'd', 1)",
      [red, tag],
    );
    const { conditions, params } = chipConditions('e', { tagIds: [tag], tagMatch: 'all', colorKeys: ['red'], colorMatch: 'single' });
    const rows = await db.select(`SELECT e.id FROM entities e WHERE ${conditions.join(' AND ')}`, params);
    expect(rows).toEqual([{ id: red }]);
  });
});
