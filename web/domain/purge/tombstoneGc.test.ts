import { afterEach, describe, expect, it, vi } from 'vitest';
import { freshId } from '../../test/fixtures';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import {
  DAY_MS,
  TOMBSTONE_GC_LAST_RUN_KEY,
  TOMBSTONE_RETENTION_MS,
  isTombstoneGcDue,
  runTombstoneGcIfDue,
  tombstoneGc,
} from './tombstoneGc';
import {
  count,
  insertAnnotation,
  insertColorName,
  insertEntity,
  insertEntityTag,
  insertPinnedColor,
  insertSavedFilter,
  insertSavedFilterColor,
  insertSavedFilterTag,
  insertTag,
  recordingAdapter,
} from './testRows';

const NOW = 1_800_000_000_000;

const host = setUpSqlHost({ each: true });

afterEach(() => {
  vi.restoreAllMocks();
});

const tagExists = (id: string) => count(host.adapter(), 'SELECT COUNT(*) FROM tags WHERE id = ?', [id]);

describe('tombstoneGc', () => {
  it.each([
    ['29 days old', 29 * DAY_MS, 1],
    ['one millisecond short of 30 days', TOMBSTONE_RETENTION_MS - 1, 1],
    ['exactly 30 days old', TOMBSTONE_RETENTION_MS, 0],
    ['30 days and one millisecond old', TOMBSTONE_RETENTION_MS + 1, 0],
  ])('a tag tombstone %s: rows left %i', async (_case, age, left) => {
    const main = host.adapter();
    const tag = await insertTag(main, { deletedAt: NOW - age });
    await tombstoneGc(main, NOW);
    expect(await tagExists(tag)).toBe(left);
  });

  it('takes every link that names a collected tag or saved filter, live links included', async () => {
    const main = host.adapter();
    const old = NOW - TOMBSTONE_RETENTION_MS;
    const note = await insertEntity(main, 'note');
    const tag = await insertTag(main, { deletedAt: old });
    const keptTag = await insertTag(main);
    const filter = await insertSavedFilter(main, { deletedAt: old });
    const keptFilter = await insertSavedFilter(main);
    await insertEntityTag(main, note, tag);
    await insertEntityTag(main, note, keptTag);
    await insertSavedFilterTag(main, keptFilter, tag);
    await insertSavedFilterTag(main, filter, keptTag);
    await insertSavedFilterColor(main, filter, 'mint');
    await insertSavedFilterColor(main, keptFilter, 'sky');

    await tombstoneGc(main, NOW);

    expect(await main.select('SELECT entity_id, tag_id FROM entity_tags WHERE entity_id = ?', [note])).toEqual([
      { entity_id: note, tag_id: keptTag },
    ]);
    expect(await count(main, 'SELECT COUNT(*) FROM saved_filter_tags')).toBe(0);
    expect(await main.select('SELECT filter_id, color FROM saved_filter_colors')).toEqual([{ filter_id: keptFilter, color: 'sky' }]);
    expect(await main.select('SELECT id FROM saved_filters')).toEqual([{ id: keptFilter }]);
    expect(await main.select('SELECT id FROM tags')).toEqual([{ id: keptTag }]);
  });

  it('collects link and colour tombstones, and never trashed entities, annotations or live rows', async () => {
    const main = host.adapter();
    const old = NOW - 40 * DAY_MS;
    const note = await insertEntity(main, 'note', { trashedAt: old });
    const drawing = await insertEntity(main, 'drawing');
    const tag = await insertTag(main);
    const filter = await insertSavedFilter(main);
    await insertEntityTag(main, note, tag, { deletedAt: old });
    await insertSavedFilterTag(main, filter, tag, { deletedAt: old });
    await insertSavedFilterColor(main, filter, 'mint', { deletedAt: old });
    await insertSavedFilterColor(main, filter, 'sky');
    await insertPinnedColor(main, 'coral', { deletedAt: old });
    await insertPinnedColor(main, 'teal');
    await insertColorName(main, 'plum', { deletedAt: old });
    await insertColorName(main, 'sand');
    await insertAnnotation(main, drawing, { deletedAt: old });

    await tombstoneGc(main, NOW);

    expect(await count(main, 'SELECT COUNT(*) FROM entity_tags')).toBe(0);
    expect(await count(main, 'SELECT COUNT(*) FROM saved_filter_tags')).toBe(0);
    expect(await main.select('SELECT color FROM saved_filter_colors')).toEqual([{ color: 'sky' }]);
    expect(await main.select('SELECT color FROM pinned_colors')).toEqual([{ color: 'teal' }]);
    expect(await main.select('SELECT color FROM color_names')).toEqual([{ color: 'sand' }]);
    expect(await count(main, 'SELECT COUNT(*) FROM entities WHERE id = ?', [note])).toBe(1);
    expect(await count(main, 'SELECT COUNT(*) FROM drawing_annotations WHERE drawing_id = ?', [drawing])).toBe(1);
    expect(main.sentEvents).toEqual([]);
  });

  it('deletes 600 expired two-column tombstones with statements of 250, 250 and 100 rows', async () => {
    const main = host.adapter();
    const note = await insertEntity(main, 'note');
    const prefix = freshId('bulk-tag');
    await main.execute(
      `WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 600)
       INSERT INTO tags (id, name, created_at, updated_at, device_id, local_seq) SELECT ? || n, ? || n, 1, 1, 'test-device', 1 FROM seq`,
      [prefix, prefix],
    );
    await main.execute(
      `INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, is_deleted, deleted_at, device_id, local_seq)
       SELECT ?, id, 1, ?, 1, ?, 'test-device', 1 FROM tags WHERE id LIKE ? || '%'`,
      [note, NOW - TOMBSTONE_RETENTION_MS, NOW - TOMBSTONE_RETENTION_MS, prefix],
    );
    const { adapter, statements } = recordingAdapter(main);

    await tombstoneGc(adapter, NOW);

    const deletes = statements.filter((s) => s.sql.startsWith('DELETE FROM entity_tags'));
    expect(deletes.map((s) => s.params.length / 2)).toEqual([250, 250, 100]);
    expect(
      deletes[0]?.sql.startsWith('DELETE FROM entity_tags WHERE (entity_id = ? AND tag_id = ?) OR (entity_id = ? AND tag_id = ?)'),
    ).toBe(true);
    expect(await count(main, 'SELECT COUNT(*) FROM entity_tags')).toBe(0);
  });

  it('keeps the tables cleaned before a failure and stops there', async () => {
    const main = host.adapter();
    const old = NOW - 40 * DAY_MS;
    const note = await insertEntity(main, 'note');
    const tag = await insertTag(main);
    await insertEntityTag(main, note, tag, { deletedAt: old });
    await insertPinnedColor(main, 'coral', { deletedAt: old });
    await insertColorName(main, 'plum', { deletedAt: old });
    const { adapter } = recordingAdapter(main, (sql) => sql.startsWith('DELETE FROM pinned_colors'));

    await expect(tombstoneGc(adapter, NOW)).rejects.toThrow('refused for the test');

    expect(await count(main, 'SELECT COUNT(*) FROM entity_tags')).toBe(0);
    expect(await count(main, 'SELECT COUNT(*) FROM pinned_colors')).toBe(1);
    expect(await count(main, 'SELECT COUNT(*) FROM color_names')).toBe(1);
  });
});

describe('the clean-up at main-window start', () => {
  it.each([
    ['never run', null, true],
    ['an unreadable record', 'abc', true],
    ['an empty record', '', true],
    ['a record with trailing text', '123abc', true],
    ['a run 23 hours ago', String(NOW - 23 * 3_600_000), false],
    ['a run exactly 24 hours ago', String(NOW - DAY_MS), true],
    ['a run a week ago', String(NOW - 7 * DAY_MS), true],
    ['a run just now', String(NOW), false],
    ['a record in the future (the clock was set back)', String(NOW + 3_600_000), true],
  ])('%s: due %s', (_case, stored, due) => {
    const main = host.adapter();
    if (stored !== null) main.setSetting(TOMBSTONE_GC_LAST_RUN_KEY, stored);
    expect(isTombstoneGcDue(main, NOW)).toBe(due);
  });

  it('runs when the record is unreadable and then stores the time it ended', async () => {
    const main = host.adapter();
    main.setSetting(TOMBSTONE_GC_LAST_RUN_KEY, 'abc');
    const tag = await insertTag(main, { deletedAt: NOW - 31 * DAY_MS });
    const clock = vi
      .fn<() => number>()
      .mockReturnValueOnce(NOW)
      .mockReturnValueOnce(NOW)
      .mockReturnValue(NOW + 250);

    expect(await runTombstoneGcIfDue(main, clock)).toBe(true);

    expect(await tagExists(tag)).toBe(0);
    expect(main.getSetting(TOMBSTONE_GC_LAST_RUN_KEY)).toBe(String(NOW + 250));
  });

  it('does not run within a day of the last run', async () => {
    const main = host.adapter();
    const last = String(NOW - 23 * 3_600_000);
    main.setSetting(TOMBSTONE_GC_LAST_RUN_KEY, last);
    const tag = await insertTag(main, { deletedAt: NOW - 31 * DAY_MS });

    expect(await runTombstoneGcIfDue(main, () => NOW)).toBe(false);

    expect(await tagExists(tag)).toBe(1);
    expect(main.getSetting(TOMBSTONE_GC_LAST_RUN_KEY)).toBe(last);
  });

  it('runs again after the clock was set back behind the last run', async () => {
    const main = host.adapter();
    main.setSetting(TOMBSTONE_GC_LAST_RUN_KEY, String(NOW + 90 * DAY_MS));
    const tag = await insertTag(main, { deletedAt: NOW - 31 * DAY_MS });

    expect(await runTombstoneGcIfDue(main, () => NOW)).toBe(true);

    expect(await tagExists(tag)).toBe(0);
    expect(main.getSetting(TOMBSTONE_GC_LAST_RUN_KEY)).toBe(String(NOW));
  });

  it('logs a failure and keeps the record, so the next start tries again', async () => {
    const main = host.adapter();
    const last = String(NOW - 2 * DAY_MS);
    main.setSetting(TOMBSTONE_GC_LAST_RUN_KEY, last);
    await insertTag(main, { deletedAt: NOW - 31 * DAY_MS });
    const { adapter } = recordingAdapter(main, (sql) => sql.startsWith('DELETE FROM tags'));
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);

    await expect(runTombstoneGcIfDue(adapter, () => NOW)).resolves.toBe(false);

    expect(errors).toHaveBeenCalledWith('tombstone GC failed', expect.any(Error));
    expect(main.getSetting(TOMBSTONE_GC_LAST_RUN_KEY)).toBe(last);
    expect(isTombstoneGcDue(main, NOW)).toBe(true);
  });
});
