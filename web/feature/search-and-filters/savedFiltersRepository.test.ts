import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import type { Row } from '../../platform/adapter/types';
import { onCommittedChanges, type CommittedChanges } from '../../domain/db/transaction';
import { freshId, recordEvents } from '../../test/fixtures';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { conditionsFromChips, conditionsOfSavedFilter, sameConditions, type FilterChipsFields } from './filterConditions';
import {
  NAME_REQUIRED_MESSAGE,
  insertSavedFilter,
  listPinnedSavedFilters,
  listSavedFilters,
  moveSavedFilter,
  readSavedFilter,
  setSavedFilterPinned,
  tombstoneSavedFilter,
  updateSavedFilterName,
  writeSavedFilterComposition,
} from './savedFiltersRepository';

const DEVICE = 'device-filters';
const EVENTS = ['notes-changed', 'tags-changed', 'tasks-changed', 'entities-changed'];

const host = setUpSqlHost();
let main: HostAdapter;
let otherWindowHeard: { name: string; payload: unknown }[];
const committed: CommittedChanges[] = [];

beforeAll(() => {
  main = host.adapter('main');
  otherWindowHeard = recordEvents(host.adapter('note-other'), EVENTS);
  onCommittedChanges(main, (changes) => committed.push(changes));
});

// Saved-filter writes report nothing: no window is told, and the page's own listeners hear only
// empty change sets.
afterEach(() => {
  expect(main.sentEvents).toEqual([]);
  expect(otherWindowHeard).toEqual([]);
  for (const changes of committed) expect(changes).toEqual({});
  committed.length = 0;
});

async function insertTag(name = freshId('tag')): Promise<string> {
  const id = freshId('tag');
  await main.execute('INSERT INTO tags (id, name, created_at, updated_at, device_id, local_seq) VALUES (?, ?, 1, 1, ?, 0)', [
    id,
    name,
    'fixture',
  ]);
  return id;
}

async function filterRow(id: string): Promise<Row> {
  const rows = await main.select('SELECT * FROM saved_filters WHERE id = ?', [id]);
  expect(rows).toHaveLength(1);
  return rows[0] as Row;
}

async function linkRows(table: 'saved_filter_tags' | 'saved_filter_colors', filterId: string): Promise<Row[]> {
  const column = table === 'saved_filter_tags' ? 'tag_id' : 'color';
  return main.select(
    `SELECT ${column} AS linked, is_deleted, deleted_at, created_at, updated_at, local_seq, device_id FROM ${table} WHERE filter_id = ? ORDER BY ${column}`,
    [filterId],
  );
}

async function countFilters(): Promise<number> {
  const rows = await main.select('SELECT COUNT(*) AS n FROM saved_filters');
  return rows[0]?.['n'] as number;
}

const CHIPS: FilterChipsFields = {
  queryText: '',
  exactMatch: false,
  titleOnly: false,
  includeArchive: false,
  tagIds: [],
  tagMatch: 'any',
  colorKeys: [],
  colorMatch: 'any',
  dateField: null,
  dateRange: null,
  dateRangePreset: null,
  groupBy: 'none',
  sortBy: null,
  sortDirection: null,
};

describe('creating saved filters', () => {
  it('a filter with only a name gets the defaults, unpinned at position 0', async () => {
    const filter = await insertSavedFilter(main, DEVICE, { name: '  Inbox  ', scope: 'notes' });
    const row = await filterRow(filter.id);
    expect(row).toMatchObject({
      name: 'Inbox',
      query_text: null,
      has_attachments: null,
      scope: 'notes',
      sort_by: 'auto',
      sort_direction: 'desc',
      exact_match: 0,
      title_only: 0,
      tag_match: 'any',
      color_match: 'any',
      date_field: null,
      date_range_from: null,
      date_range_to: null,
      date_range_preset: null,
      group_by: null,
      include_archive: 0,
      is_pinned: 0,
      position: 0,
      is_deleted: 0,
      deleted_at: null,
      device_id: DEVICE,
    });
    expect(row['created_at']).toBe(row['updated_at']);
    // The record returned is what a read gives back.
    expect((await readSavedFilter(main, filter.id))?.filter).toEqual(filter);
    expect(await linkRows('saved_filter_tags', filter.id)).toEqual([]);
  });

  it('stores every condition with its tags and colours once each', async () => {
    const [a, b] = [await insertTag(), await insertTag()];
    const filter = await insertSavedFilter(main, DEVICE, {
      name: 'Everything',
      scope: 'tasks',
      queryText: '  plan  ',
      hasAttachments: 1,
      sortBy: 'title',
      sortDirection: 'asc',
      exactMatch: true,
      titleOnly: true,
      tagMatch: 'all',
      colorMatch: 'single',
      includeArchive: true,
      groupBy: 'week',
      dateField: 'updated_at',
      dateRangeFrom: 10,
      dateRangeTo: 20,
      dateRangePreset: 'this_month',
      tagIds: [b, a, b],
      colorKeys: ['sky', 'moss', 'sky'],
    });
    expect(filter).toMatchObject({
      queryText: 'plan',
      hasAttachments: 1,
      exactMatch: true,
      titleOnly: true,
      includeArchive: true,
      groupBy: 'week',
      // A preset wins over the bounds.
      dateField: 'updated_at',
      dateRangeFrom: null,
      dateRangeTo: null,
      dateRangePreset: 'this_month',
    });
    const detail = await readSavedFilter(main, filter.id);
    expect(detail?.filter).toEqual(filter);
    expect([...(detail?.tagIds ?? [])].sort()).toEqual([a, b].sort());
    expect([...(detail?.colorKeys ?? [])].sort()).toEqual(['moss', 'sky']);
    const tagLinks = await linkRows('saved_filter_tags', filter.id);
    expect(tagLinks).toHaveLength(2);
    for (const link of tagLinks) expect(link).toMatchObject({ is_deleted: 0, created_at: filter.createdAt, device_id: DEVICE });
  });

  it('chips saved as a filter read back as the same conditions', async () => {
    const tag = await insertTag();
    const chips: FilterChipsFields = {
      ...CHIPS,
      queryText: ' roadmap ',
      tagIds: [tag],
      colorKeys: ['sky', 'coral'],
      dateField: 'created_at',
      dateRange: { from: 1000, to: 2000 },
      groupBy: 'month',
      sortBy: 'created_at',
      sortDirection: 'asc',
    };
    const conditions = conditionsFromChips(chips, { scope: 'notes' });
    const filter = await insertSavedFilter(main, DEVICE, { name: 'Roadmap', ...conditions });
    const detail = await readSavedFilter(main, filter.id);
    expect(detail).not.toBeNull();
    expect(sameConditions(conditionsOfSavedFilter(detail!), conditions)).toBe(true);
  });

  it.each([[''], ['   '], ['\t\n']])('refuses the blank name %j and writes nothing', async (name) => {
    const before = await countFilters();
    await expect(insertSavedFilter(main, DEVICE, { name, scope: 'notes' })).rejects.toThrow(NAME_REQUIRED_MESSAGE);
    expect(await countFilters()).toBe(before);
  });

  it('a tag that does not exist fails the whole creation and leaves no row', async () => {
    const tag = await insertTag();
    const before = await countFilters();
    const tagLinks = async () => (await main.select('SELECT COUNT(*) AS n FROM saved_filter_tags'))[0]?.['n'];
    const linksBefore = await tagLinks();
    await expect(insertSavedFilter(main, DEVICE, { name: 'Ghost', scope: 'notes', tagIds: [tag, 'no-such-tag'] })).rejects.toThrow(
      /FOREIGN KEY/,
    );
    expect(await countFilters()).toBe(before);
    expect(await tagLinks()).toBe(linksBefore);
  });
});

describe('renaming and deleting', () => {
  it('renames a live filter with new stamps and answers the stored record', async () => {
    const filter = await insertSavedFilter(main, DEVICE, { name: 'Old', scope: 'notes' });
    const renamed = await updateSavedFilterName(main, 'device-2', filter.id, '  New name ');
    expect(renamed).toMatchObject({ id: filter.id, name: 'New name', deviceId: 'device-2' });
    expect(renamed!.localSeq).toBeGreaterThan(filter.localSeq);
    expect(renamed).toEqual((await readSavedFilter(main, filter.id))?.filter);
  });

  it('a blank rename is refused and keeps the name', async () => {
    const filter = await insertSavedFilter(main, DEVICE, { name: 'Keep', scope: 'notes' });
    await expect(updateSavedFilterName(main, DEVICE, filter.id, '  ')).rejects.toThrow(NAME_REQUIRED_MESSAGE);
    expect(await filterRow(filter.id)).toMatchObject({ name: 'Keep', local_seq: filter.localSeq });
  });

  it('renaming a deleted or unknown filter answers null and writes nothing', async () => {
    const filter = await insertSavedFilter(main, DEVICE, { name: 'Gone', scope: 'notes' });
    await tombstoneSavedFilter(main, DEVICE, filter.id);
    const stamped = await filterRow(filter.id);
    expect(await updateSavedFilterName(main, DEVICE, filter.id, 'Back')).toBeNull();
    expect(await updateSavedFilterName(main, DEVICE, freshId('filter'), 'Nobody')).toBeNull();
    expect(await filterRow(filter.id)).toEqual(stamped);
  });

  it('deleting tombstones the filter with its tag and colour links at one time', async () => {
    const [a, b] = [await insertTag(), await insertTag()];
    const filter = await insertSavedFilter(main, DEVICE, { name: 'Doomed', scope: 'notes', tagIds: [a, b], colorKeys: ['mint'] });
    await setSavedFilterPinned(main, DEVICE, filter.id, true);
    await tombstoneSavedFilter(main, 'device-del', filter.id);

    const row = await filterRow(filter.id);
    expect(row).toMatchObject({ is_deleted: 1, device_id: 'device-del' });
    const deletedAt = row['deleted_at'];
    expect(typeof deletedAt).toBe('number');
    const links = [...(await linkRows('saved_filter_tags', filter.id)), ...(await linkRows('saved_filter_colors', filter.id))];
    expect(links).toHaveLength(3);
    for (const link of links) expect(link).toMatchObject({ is_deleted: 1, deleted_at: deletedAt, device_id: 'device-del' });

    expect(await readSavedFilter(main, filter.id)).toBeNull();
    expect((await listSavedFilters(main)).map((f) => f.id)).not.toContain(filter.id);
    expect((await listPinnedSavedFilters(main)).map((f) => f.id)).not.toContain(filter.id);

    // Deleting again changes nothing.
    await tombstoneSavedFilter(main, DEVICE, filter.id);
    expect(await filterRow(filter.id)).toEqual(row);
  });

  it('a deleted filter gets no pin and no composition', async () => {
    const tag = await insertTag();
    const filter = await insertSavedFilter(main, DEVICE, { name: 'Dead', scope: 'notes', tagIds: [tag] });
    await tombstoneSavedFilter(main, DEVICE, filter.id);
    const row = await filterRow(filter.id);
    const links = await linkRows('saved_filter_tags', filter.id);
    await setSavedFilterPinned(main, DEVICE, filter.id, true);
    await writeSavedFilterComposition(main, DEVICE, filter.id, { queryText: 'x', tagIds: [], colorKeys: ['sky'] });
    expect(await filterRow(filter.id)).toEqual(row);
    expect(await linkRows('saved_filter_tags', filter.id)).toEqual(links);
    expect(await linkRows('saved_filter_colors', filter.id)).toEqual([]);
  });
});

describe('pinning and order', () => {
  it('pins at the end, moves between neighbours, unpins to position 0 and lists pinned first', async () => {
    await main.execute('DELETE FROM saved_filters');
    const make = (name: string) => insertSavedFilter(main, DEVICE, { name, scope: 'notes' });
    const [a, b, c] = [await make('pin a'), await make('pin b'), await make('pin c')];
    const [gamma, alpha, beta] = [await make('gamma'), await make('Alpha'), await make('beta')];
    for (const f of [a, b, c]) await setSavedFilterPinned(main, DEVICE, f.id, true);

    const positions = async () => (await listPinnedSavedFilters(main)).map((f) => [f.name, f.position]);
    expect(await positions()).toEqual([
      ['pin a', 1000],
      ['pin b', 2000],
      ['pin c', 3000],
    ]);

    await moveSavedFilter(main, DEVICE, c.id, a.id, b.id);
    expect(await positions()).toEqual([
      ['pin a', 1000],
      ['pin c', 1500],
      ['pin b', 2000],
    ]);
    await moveSavedFilter(main, DEVICE, a.id, b.id, null);
    expect((await listPinnedSavedFilters(main)).map((f) => f.name)).toEqual(['pin c', 'pin b', 'pin a']);

    await setSavedFilterPinned(main, DEVICE, c.id, false);
    const unpinned = await readSavedFilter(main, c.id);
    expect(unpinned?.filter).toMatchObject({ isPinned: false, position: 0 });

    // Pinned first by position, then the others by name ignoring case.
    expect((await listSavedFilters(main)).map((f) => f.name)).toEqual(['pin b', 'pin a', 'Alpha', 'beta', 'gamma', 'pin c']);
    expect([gamma, alpha, beta].every((f) => f.position === 0)).toBe(true);

    // Pinning again goes after the largest pinned position.
    await setSavedFilterPinned(main, DEVICE, c.id, true);
    const repinned = await readSavedFilter(main, c.id);
    const largest = Math.max(...(await listPinnedSavedFilters(main)).filter((f) => f.id !== c.id).map((f) => f.position));
    expect(repinned?.filter.position).toBe(largest + 1000);
  });
});

describe('compositions', () => {
  async function setUp() {
    const [a, b] = [await insertTag(), await insertTag()];
    const filter = await insertSavedFilter(main, DEVICE, {
      name: freshId('composition'),
      scope: 'notes',
      queryText: 'alpha',
      tagIds: [a],
      colorKeys: ['sky'],
      dateField: 'created_at',
      dateRangePreset: 'this_week',
    });
    const detail = await readSavedFilter(main, filter.id);
    return { a, b, filter, conditions: conditionsOfSavedFilter(detail!) };
  }

  it('the same conditions write no row, but a changed tag set still moves the links', async () => {
    const { a, b, filter, conditions } = await setUp();
    const rowBefore = await filterRow(filter.id);

    await writeSavedFilterComposition(main, DEVICE, filter.id, conditions);
    expect(await filterRow(filter.id)).toEqual(rowBefore);

    await writeSavedFilterComposition(main, DEVICE, filter.id, { ...conditions, tagIds: [b] });
    expect(await filterRow(filter.id)).toEqual(rowBefore);
    const links = await linkRows('saved_filter_tags', filter.id);
    const byTag = new Map(links.map((link) => [link['linked'], link]));
    expect(byTag.get(a)).toMatchObject({ is_deleted: 1 });
    expect(byTag.get(b)).toMatchObject({ is_deleted: 0 });
    expect((await readSavedFilter(main, filter.id))?.tagIds).toEqual([b]);
  });

  it('adding a removed tag again revives its row', async () => {
    const { a, filter, conditions } = await setUp();
    const [original] = await linkRows('saved_filter_tags', filter.id);
    await writeSavedFilterComposition(main, DEVICE, filter.id, { ...conditions, tagIds: [] });
    await writeSavedFilterComposition(main, 'device-3', filter.id, { ...conditions, tagIds: [a] });
    const links = await linkRows('saved_filter_tags', filter.id);
    expect(links).toHaveLength(1);
    expect(links[0]).toMatchObject({
      linked: a,
      is_deleted: 0,
      deleted_at: null,
      created_at: original?.['created_at'],
      device_id: 'device-3',
    });
    expect(links[0]?.['local_seq']).toBeGreaterThan(original?.['local_seq'] as number);
  });

  it('colours follow the given set the same way', async () => {
    const { filter, conditions } = await setUp();
    await writeSavedFilterComposition(main, DEVICE, filter.id, { ...conditions, colorKeys: ['moss', 'coral'] });
    const links = await linkRows('saved_filter_colors', filter.id);
    expect(links.map((link) => [link['linked'], link['is_deleted']])).toEqual([
      ['coral', 0],
      ['moss', 0],
      ['sky', 1],
    ]);
  });

  it('a changed condition rewrites all fourteen columns with new stamps, dates normalised', async () => {
    const { filter, conditions } = await setUp();
    await writeSavedFilterComposition(main, 'device-4', filter.id, {
      ...conditions,
      scope: 'drawings',
      queryText: '   ',
      exactMatch: true,
      titleOnly: true,
      tagMatch: 'all',
      colorMatch: 'single',
      // A lone bound drops the whole date condition, the field included.
      dateField: 'updated_at',
      dateRangeFrom: 5,
      dateRangeTo: null,
      dateRangePreset: null,
      groupBy: 'day',
      includeArchive: true,
      sortBy: 'relevance',
      sortDirection: 'desc',
    });
    const row = await filterRow(filter.id);
    expect(row).toMatchObject({
      name: filter.name,
      scope: 'drawings',
      query_text: null,
      exact_match: 1,
      title_only: 1,
      tag_match: 'all',
      color_match: 'single',
      date_field: null,
      date_range_from: null,
      date_range_to: null,
      date_range_preset: null,
      group_by: 'day',
      include_archive: 1,
      sort_by: 'relevance',
      sort_direction: 'desc',
      device_id: 'device-4',
      created_at: filter.createdAt,
    });
    expect(row['local_seq']).toBeGreaterThan(filter.localSeq);
  });

  it('fields left out keep their stored values and a left-out tag set keeps the links', async () => {
    const { a, filter } = await setUp();
    await writeSavedFilterComposition(main, DEVICE, filter.id, { queryText: 'beta', includeArchive: true });
    expect(await filterRow(filter.id)).toMatchObject({
      query_text: 'beta',
      include_archive: 1,
      scope: 'notes',
      date_field: 'created_at',
      date_range_preset: 'this_week',
    });
    const detail = await readSavedFilter(main, filter.id);
    expect(detail?.tagIds).toEqual([a]);
    expect(detail?.colorKeys).toEqual(['sky']);
  });
});
