import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { freshId, insertNoteRow } from '../../test/fixtures';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import {
  buildAppliedFilter,
  conditionsFromChips,
  conditionsOfSavedFilter,
  datePresetRange,
  filterConditionsSql,
  normaliseDateRange,
  normaliseSortPair,
  sameConditions,
  weekStartOf,
  type DatePreset,
  type FilterChipsFields,
  type SavedFilterConditions,
  type StoredFilterFields,
  type WeekStart,
} from './filterConditions';

// --- time zones -------------------------------------------------------------------------------

const ZONES = ['Europe/Moscow', 'America/New_York'] as const;
type Zone = (typeof ZONES)[number];
const originalTz = process.env['TZ'];

/** Runs `work` with the process in `zone`; fails loudly if the runtime ignores the change. */
function inZone<T>(zone: string, work: () => T): T {
  process.env['TZ'] = zone;
  const probe = new Date(Date.UTC(2024, 0, 15, 12));
  const wanted = Number(probe.toLocaleString('en-US', { timeZone: zone, hour: 'numeric', hourCycle: 'h23' }));
  expect(probe.getHours(), `the runtime did not switch to ${zone}`).toBe(wanted);
  return work();
}

afterEach(() => {
  if (originalTz === undefined) delete process.env['TZ'];
  else process.env['TZ'] = originalTz;
});

/** A local wall-clock time written with its offset, e.g. at('2024-01-10T12:00', '+03:00'). */
function at(local: string, offset: string): number {
  return Date.parse(`${local}${local.length === 16 ? ':00' : ''}${offset}`);
}

const WINTER: Record<Zone, string> = { 'Europe/Moscow': '+03:00', 'America/New_York': '-05:00' };
const SUMMER: Record<Zone, string> = { 'Europe/Moscow': '+03:00', 'America/New_York': '-04:00' };

const HOUR = 3_600_000;

describe('date presets', () => {
  // Every case in both zones, with local wall-clock times in January (winter offsets).
  const cases: { preset: DatePreset; now: string; weekStart: WeekStart; from: string; to: string }[] = [
    { preset: 'today', now: '2024-01-10T00:00', weekStart: 'monday', from: '2024-01-10T00:00', to: '2024-01-10T23:59:59.999' },
    { preset: 'today', now: '2024-01-10T23:59:59.999', weekStart: 'monday', from: '2024-01-10T00:00', to: '2024-01-10T23:59:59.999' },
    { preset: 'yesterday', now: '2024-01-01T08:00', weekStart: 'monday', from: '2023-12-31T00:00', to: '2023-12-31T23:59:59.999' },
    { preset: 'this_week', now: '2024-01-10T12:00', weekStart: 'monday', from: '2024-01-08T00:00', to: '2024-01-14T23:59:59.999' },
    { preset: 'this_week', now: '2024-01-10T12:00', weekStart: 'sunday', from: '2024-01-07T00:00', to: '2024-01-13T23:59:59.999' },
    // A Sunday belongs to the week that began on the Monday before, or starts its own week.
    { preset: 'this_week', now: '2024-01-14T20:00', weekStart: 'monday', from: '2024-01-08T00:00', to: '2024-01-14T23:59:59.999' },
    { preset: 'this_week', now: '2024-01-14T20:00', weekStart: 'sunday', from: '2024-01-14T00:00', to: '2024-01-20T23:59:59.999' },
    { preset: 'last_week', now: '2024-01-10T12:00', weekStart: 'monday', from: '2024-01-01T00:00', to: '2024-01-07T23:59:59.999' },
    { preset: 'last_week', now: '2024-01-10T12:00', weekStart: 'sunday', from: '2023-12-31T00:00', to: '2024-01-06T23:59:59.999' },
    { preset: 'this_month', now: '2024-01-31T23:00', weekStart: 'monday', from: '2024-01-01T00:00', to: '2024-01-31T23:59:59.999' },
    { preset: 'last_month', now: '2024-01-15T12:00', weekStart: 'monday', from: '2023-12-01T00:00', to: '2023-12-31T23:59:59.999' },
    { preset: 'this_year', now: '2024-01-15T12:00', weekStart: 'monday', from: '2024-01-01T00:00', to: '2024-12-31T23:59:59.999' },
    { preset: 'last_year', now: '2024-01-15T12:00', weekStart: 'sunday', from: '2023-01-01T00:00', to: '2023-12-31T23:59:59.999' },
  ];

  for (const zone of ZONES) {
    it.each(cases)(`${zone}: $preset at $now (week from $weekStart)`, ({ preset, now, weekStart, from, to }) => {
      const offset = WINTER[zone];
      const range = inZone(zone, () => datePresetRange(preset, at(now, offset), weekStart));
      expect(range).toEqual({ from: at(from, offset), to: at(to, offset) });
    });
  }

  it.each(ZONES)('%s: this_month on 31 March spans the whole of March, across the spring change', (zone) => {
    const range = inZone(zone, () => datePresetRange('this_month', at('2024-03-31T12:00', SUMMER[zone]), 'monday'));
    expect(range).toEqual({ from: at('2024-03-01T00:00', WINTER[zone]), to: at('2024-03-31T23:59:59.999', SUMMER[zone]) });
  });

  it('last_month in January is December of the year before, in either zone', () => {
    for (const zone of ZONES) {
      const range = inZone(zone, () => datePresetRange('last_month', at('2024-01-15T12:00', WINTER[zone]), 'monday'));
      expect(range).toEqual({ from: at('2023-12-01T00:00', WINTER[zone]), to: at('2023-12-31T23:59:59.999', WINTER[zone]) });
    }
  });

  // Days on which the clocks change are 23 or 25 hours long; the range still ends one millisecond
  // before the next local midnight.
  it.each([
    { zone: 'America/New_York', day: '2024-03-10', from: '-05:00', to: '-04:00', hours: 23 },
    { zone: 'America/New_York', day: '2024-11-03', from: '-04:00', to: '-05:00', hours: 25 },
    { zone: 'Europe/Moscow', day: '2011-03-27', from: '+03:00', to: '+04:00', hours: 23 },
    { zone: 'Europe/Moscow', day: '2014-10-26', from: '+04:00', to: '+03:00', hours: 25 },
  ])('$zone: today on $day is $hours hours long', ({ zone, day, from, to, hours }) => {
    const range = inZone(zone, () => datePresetRange('today', at(`${day}T12:00`, to), 'monday'));
    expect(range.from).toBe(at(`${day}T00:00`, from));
    expect(range.to).toBe(at(`${day}T23:59:59.999`, to));
    expect(range.to - range.from + 1).toBe(hours * HOUR);
  });

  it('a week across the spring change in New York is one hour short', () => {
    const range = inZone('America/New_York', () => datePresetRange('this_week', at('2024-03-07T12:00', '-05:00'), 'monday'));
    expect(range).toEqual({ from: at('2024-03-04T00:00', '-05:00'), to: at('2024-03-10T23:59:59.999', '-04:00') });
    expect(range.to - range.from + 1).toBe(7 * 24 * HOUR - HOUR);
  });

  it('one instant falls on different days and weeks in the two zones', () => {
    // Monday 05:00 in Moscow, Sunday 21:00 the evening before in New York.
    const instant = Date.UTC(2024, 0, 8, 2, 0);
    const moscow = inZone('Europe/Moscow', () => [
      datePresetRange('today', instant, 'monday'),
      datePresetRange('this_week', instant, 'monday'),
    ]);
    const newYork = inZone('America/New_York', () => [
      datePresetRange('today', instant, 'monday'),
      datePresetRange('this_week', instant, 'monday'),
    ]);
    expect(moscow).toEqual([
      { from: at('2024-01-08T00:00', '+03:00'), to: at('2024-01-08T23:59:59.999', '+03:00') },
      { from: at('2024-01-08T00:00', '+03:00'), to: at('2024-01-14T23:59:59.999', '+03:00') },
    ]);
    expect(newYork).toEqual([
      { from: at('2024-01-07T00:00', '-05:00'), to: at('2024-01-07T23:59:59.999', '-05:00') },
      { from: at('2024-01-01T00:00', '-05:00'), to: at('2024-01-07T23:59:59.999', '-05:00') },
    ]);
  });

  it('refuses an unknown preset and an invalid time', () => {
    expect(() => datePresetRange('next_week' as DatePreset, Date.now(), 'monday')).toThrow(
      'feature/search-and-filters: unknown date preset "next_week"',
    );
    expect(() => datePresetRange('today', Number.NaN, 'monday')).toThrow(/^feature\/search-and-filters: invalid time/);
  });

  it.each([
    ['sunday', 'sunday'],
    ['monday', 'monday'],
    [null, 'monday'],
    ['Sunday', 'monday'],
    ['', 'monday'],
  ] as const)('the week-start setting %j reads as %s', (value, expected) => {
    expect(weekStartOf(value)).toBe(expected);
  });
});

// --- conditions -------------------------------------------------------------------------------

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

describe('normalising', () => {
  it.each([
    { given: [null, 1, 2, 'today'], expected: [null, null, null, null] },
    { given: ['created_at', 1, 2, 'today'], expected: ['created_at', null, null, 'today'] },
    { given: ['updated_at', 1, 2, null], expected: ['updated_at', 1, 2, null] },
    { given: ['created_at', 1, null, null], expected: [null, null, null, null] },
    { given: ['created_at', null, 2, null], expected: [null, null, null, null] },
    { given: ['created_at', 0, 0, null], expected: ['created_at', 0, 0, null] },
    // A preset this build does not know counts as none.
    { given: ['created_at', 1, 2, 'next_decade'], expected: ['created_at', 1, 2, null] },
    { given: ['created_at', null, null, 'next_decade'], expected: [null, null, null, null] },
  ] as const)('date range $given -> $expected', ({ given, expected }) => {
    const [field, from, to, preset] = given;
    const result = normaliseDateRange(field, from, to, preset);
    expect([result.dateField, result.dateRangeFrom, result.dateRangeTo, result.dateRangePreset]).toEqual(expected);
  });

  it.each([
    { sortBy: null, sortDirection: 'asc', expected: ['auto', 'desc'] },
    { sortBy: 'auto', sortDirection: 'asc', expected: ['auto', 'desc'] },
    { sortBy: 'title', sortDirection: null, expected: ['auto', 'desc'] },
    { sortBy: 'relevance', sortDirection: 'asc', expected: ['relevance', 'desc'] },
    { sortBy: 'title', sortDirection: 'asc', expected: ['title', 'asc'] },
    { sortBy: 'updated_at', sortDirection: 'asc', expected: ['updated_at', 'asc'] },
    { sortBy: 'created_at', sortDirection: 'desc', expected: ['created_at', 'desc'] },
  ] as const)('sort $sortBy/$sortDirection -> $expected', ({ sortBy, sortDirection, expected }) => {
    const pair = normaliseSortPair(sortBy, sortDirection);
    expect([pair.sortBy, pair.sortDirection]).toEqual(expected);
    const fromChips = conditionsFromChips({ ...CHIPS, sortBy, sortDirection }, { scope: 'notes' });
    expect([fromChips.sortBy, fromChips.sortDirection]).toEqual(expected);
  });
});

describe('conditions of chips and of saved filters', () => {
  it('shapes the chips: trimmed query, sorted unique ids, range bounds, no grouping for "none"', () => {
    const conditions = conditionsFromChips(
      {
        ...CHIPS,
        queryText: '  weekly plan ',
        exactMatch: true,
        tagIds: ['t2', 't1', 't2'],
        tagMatch: 'all',
        colorKeys: ['sky', 'coral', 'sky'],
        dateField: 'updated_at',
        dateRange: { from: 100, to: 200 },
        includeArchive: true,
      },
      { scope: 'tasks' },
    );
    expect(conditions).toEqual({
      scope: 'tasks',
      queryText: 'weekly plan',
      exactMatch: true,
      titleOnly: false,
      tagIds: ['t1', 't2'],
      tagMatch: 'all',
      colorKeys: ['coral', 'sky'],
      colorMatch: 'any',
      dateField: 'updated_at',
      dateRangeFrom: 100,
      dateRangeTo: 200,
      dateRangePreset: null,
      groupBy: null,
      includeArchive: true,
      sortBy: 'auto',
      sortDirection: 'desc',
    });
    expect(conditionsFromChips({ ...CHIPS, queryText: '   ', groupBy: 'week' }, { scope: 'notes' })).toMatchObject({
      queryText: null,
      groupBy: 'week',
    });
  });

  it('reads a stored filter: a direction only for orders that have one', () => {
    const stored: StoredFilterFields = {
      scope: 'notes',
      queryText: '  x  ',
      exactMatch: false,
      titleOnly: true,
      tagMatch: 'any',
      colorMatch: 'single',
      dateField: 'created_at',
      dateRangeFrom: 5,
      dateRangeTo: 9,
      dateRangePreset: 'yesterday',
      groupBy: 'day',
      includeArchive: false,
      sortBy: 'relevance',
      sortDirection: 'asc',
    };
    const conditions = conditionsOfSavedFilter({ filter: stored, tagIds: ['b', 'a', 'b'], colorKeys: ['sky'] });
    expect(conditions).toMatchObject({
      queryText: 'x',
      tagIds: ['a', 'b'],
      dateField: 'created_at',
      dateRangeFrom: null,
      dateRangeTo: null,
      dateRangePreset: 'yesterday',
      sortBy: 'relevance',
      sortDirection: 'desc',
    });
    expect(conditionsOfSavedFilter({ filter: { ...stored, sortBy: 'title' }, tagIds: [], colorKeys: [] }).sortDirection).toBe('asc');
  });

  const base = conditionsFromChips({ ...CHIPS, tagIds: ['a', 'b'], colorKeys: ['sky', 'moss'] }, { scope: 'notes' });
  it.each<{ name: string; other: SavedFilterConditions; same: boolean }>([
    { name: 'tags in another order', other: { ...base, tagIds: ['b', 'a'] }, same: true },
    { name: 'colours in another order', other: { ...base, colorKeys: ['sky', 'moss'] }, same: true },
    { name: 'one tag fewer', other: { ...base, tagIds: ['a'] }, same: false },
    { name: 'another tag', other: { ...base, tagIds: ['a', 'c'] }, same: false },
    { name: 'another scope', other: { ...base, scope: 'tasks' }, same: false },
    { name: 'a query', other: { ...base, queryText: 'q' }, same: false },
    { name: 'a date bound', other: { ...base, dateField: 'created_at', dateRangeFrom: 1, dateRangeTo: 2 }, same: false },
    { name: 'another direction', other: { ...base, sortDirection: 'asc' }, same: false },
  ])('sameConditions with $name: $same', ({ other, same }) => {
    expect(sameConditions(base, other)).toBe(same);
    expect(sameConditions(other, base)).toBe(same);
  });

  it('applies a preset as its range at the given time, and bounds as they are', () => {
    const withPreset = conditionsFromChips(
      { ...CHIPS, dateField: 'created_at', dateRange: { from: 1, to: 2 }, dateRangePreset: 'last_week' },
      { scope: 'notes' },
    );
    const applied = inZone('Europe/Moscow', () => buildAppliedFilter('f1', withPreset, at('2024-01-10T12:00', '+03:00'), 'sunday'));
    expect(applied).toMatchObject({
      filterId: 'f1',
      queryText: '',
      dateField: 'created_at',
      dateRangePreset: 'last_week',
      dateRange: { from: at('2023-12-31T00:00', '+03:00'), to: at('2024-01-06T23:59:59.999', '+03:00') },
      sortBy: null,
      sortDirection: null,
      groupBy: null,
    });

    const withBounds = conditionsFromChips(
      { ...CHIPS, queryText: 'q', dateField: 'updated_at', dateRange: { from: 1, to: 2 }, sortBy: 'title', sortDirection: 'asc' },
      { scope: 'notes' },
    );
    expect(buildAppliedFilter('f2', withBounds, Date.now(), 'monday')).toMatchObject({
      queryText: 'q',
      dateRange: { from: 1, to: 2 },
      dateRangePreset: null,
      sortBy: 'title',
      sortDirection: 'asc',
    });
    expect(buildAppliedFilter('f3', conditionsFromChips(CHIPS, { scope: 'notes' }), Date.now(), 'monday').dateRange).toBeNull();
  });

  it('applied chips become the same conditions again', () => {
    const conditions = conditionsFromChips(
      {
        ...CHIPS,
        queryText: 'x',
        tagIds: ['b', 'a'],
        dateField: 'created_at',
        dateRangePreset: 'this_year',
        dateRange: { from: 1, to: 2 },
        sortBy: 'relevance',
        sortDirection: 'desc',
      },
      { scope: 'notes' },
    );
    const applied = buildAppliedFilter('f', conditions, Date.now(), 'monday');
    const again = conditionsFromChips({ ...applied, groupBy: applied.groupBy ?? 'none' }, { scope: applied.scope });
    expect(sameConditions(again, conditions)).toBe(true);
  });
});

// --- the conditions in SQL, on the real database -----------------------------------------------

describe('filter conditions select rows', () => {
  const host = setUpSqlHost();
  let main: HostAdapter;
  const ids: Record<string, string> = {};
  const tags: Record<string, string> = {};

  // Local times, so the fixture reads the same in whatever zone the process runs.
  const local = (y: number, m: number, d: number, h = 12) => new Date(y, m, d, h).getTime();

  beforeAll(async () => {
    main = host.adapter();
    for (const name of ['work', 'home']) {
      tags[name] = freshId(name);
      await main.execute('INSERT INTO tags (id, name, created_at, updated_at, device_id, local_seq) VALUES (?, ?, 1, 1, ?, 0)', [
        tags[name]!,
        name,
        'fixture',
      ]);
    }
    const notes: { key: string; color: string; created: number; updated: number; tags: string[]; deadTags?: string[] }[] = [
      // Wednesday 3 January, in last week when "now" is Wednesday 10 January.
      { key: 'both', color: 'sky', created: local(2024, 0, 3), updated: local(2024, 0, 10), tags: ['work', 'home'] },
      // Monday 8 January 00:00:00.000, the first instant of this week (Monday start).
      { key: 'work', color: 'moss', created: local(2024, 0, 8, 0), updated: local(2024, 0, 8, 0), tags: ['work'] },
      // Sunday 7 January 23:59, the last minute of last week (Monday start), the first day of this week (Sunday start).
      { key: 'homeGone', color: 'sky', created: local(2024, 0, 7, 23), updated: local(2024, 0, 7, 23), tags: [], deadTags: ['home'] },
      { key: 'plain', color: 'default', created: local(2023, 11, 20), updated: local(2023, 11, 20), tags: [] },
    ];
    for (const note of notes) {
      const id = await insertNoteRow(main, { now: note.created });
      ids[note.key] = id;
      await main.execute('UPDATE entities SET color = ?, updated_at = ? WHERE id = ?', [note.color, note.updated, id]);
      for (const [name, dead] of [...note.tags.map((t) => [t, 0] as const), ...(note.deadTags ?? []).map((t) => [t, 1] as const)]) {
        await main.execute(
          'INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at) VALUES (?, ?, 1, 1, ?, 0, ?, ?)',
          [id, tags[name]!, 'fixture', dead, dead === 1 ? 1 : null],
        );
      }
    }
  });

  async function matching(chips: Partial<FilterChipsFields>, now = local(2024, 0, 10), weekStart: WeekStart = 'monday'): Promise<string[]> {
    const resolved = {
      ...chips,
      tagIds: (chips.tagIds ?? []).map((name) => tags[name] ?? name),
    };
    const conditions = conditionsFromChips({ ...CHIPS, ...resolved }, { scope: 'notes' });
    const applied = buildAppliedFilter('f', conditions, now, weekStart);
    const sql = filterConditionsSql('e', applied);
    const keys = Object.keys(ids);
    const where = [`e.id IN (${keys.map(() => '?').join(', ')})`, ...sql.conditions].join(' AND ');
    const rows = await main.select(`SELECT e.id FROM entities e WHERE ${where}`, [...keys.map((k) => ids[k]!), ...sql.params]);
    const byId = new Map(keys.map((k) => [ids[k], k]));
    return rows.map((row) => byId.get(row['id'] as string) ?? '?').sort();
  }

  it.each<{ name: string; chips: Partial<FilterChipsFields>; expected: string[] }>([
    { name: 'no chips', chips: {}, expected: ['both', 'homeGone', 'plain', 'work'] },
    { name: 'any of two tags (a removed link does not count)', chips: { tagIds: ['work', 'home'] }, expected: ['both', 'work'] },
    { name: 'all of two tags', chips: { tagIds: ['work', 'home'], tagMatch: 'all' }, expected: ['both'] },
    { name: 'a removed tag alone', chips: { tagIds: ['home'] }, expected: ['both'] },
    { name: 'any of two colours', chips: { colorKeys: ['sky', 'moss'] }, expected: ['both', 'homeGone', 'work'] },
    { name: 'one colour', chips: { colorKeys: ['sky'], colorMatch: 'single' }, expected: ['both', 'homeGone'] },
    { name: 'the default colour', chips: { colorKeys: ['default'] }, expected: ['plain'] },
    { name: 'tags and colours together', chips: { tagIds: ['work'], colorKeys: ['sky'] }, expected: ['both'] },
    {
      name: 'created between two bounds, both included',
      chips: { dateField: 'created_at', dateRange: { from: local(2024, 0, 3), to: local(2024, 0, 8, 0) } },
      expected: ['both', 'homeGone', 'work'],
    },
    { name: 'a range without a date field', chips: { dateRange: { from: 0, to: 1 } }, expected: ['both', 'homeGone', 'plain', 'work'] },
    { name: 'created this week (Monday start)', chips: { dateField: 'created_at', dateRangePreset: 'this_week' }, expected: ['work'] },
    {
      name: 'created last week (Monday start)',
      chips: { dateField: 'created_at', dateRangePreset: 'last_week' },
      expected: ['both', 'homeGone'],
    },
    { name: 'updated today', chips: { dateField: 'updated_at', dateRangePreset: 'today' }, expected: ['both'] },
    { name: 'created last month', chips: { dateField: 'created_at', dateRangePreset: 'last_month' }, expected: ['plain'] },
    {
      name: 'created this year with a tag',
      chips: { dateField: 'created_at', dateRangePreset: 'this_year', tagIds: ['work'] },
      expected: ['both', 'work'],
    },
  ])('$name', async ({ chips, expected }) => {
    expect(await matching(chips)).toEqual(expected);
  });

  it('the week start moves the Sunday evening note from last week into this week', async () => {
    const chips: Partial<FilterChipsFields> = { dateField: 'created_at', dateRangePreset: 'this_week' };
    expect(await matching(chips, local(2024, 0, 10), 'sunday')).toEqual(['homeGone', 'work']);
  });

  it('binds every value: a hostile tag id or colour is only a value', async () => {
    expect(await matching({ tagIds: ["x') OR 1=1 --"], colorKeys: ["sky' OR '1'='1"] })).toEqual([]);
  });
});
