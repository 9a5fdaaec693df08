// The first page of a short-word (LIKE) search holds the same notes, in the same order, as the
// first ones of the whole search, for every order and place, with pinned notes and ties in the
// sort keys, whatever number of notes in order is tried before the rest; and in the notes place the
// patterns are tried on notes already in order, not on all notes sorted afterwards. The first page
// of a full-text search too, with the same snippets, its page found without a snippet per hit.
import { beforeAll, describe, expect, it } from 'vitest';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { searchNotes, searchNotesStatement } from './notesSearch';
import { NOTE_FTS_TABLE, type SearchRequest } from './request';
import { queryPlan, seedNotes, type NoteSeed } from './testNotes';

const PINNED = new Map([
  [4, 2],
  [9, 7],
  [13, 2],
  [19, 5],
]);
const TITLES = ['alpha', 'Beta', 'beta', 'ёж list', null];

// Every third note lacks the word; created and updated times and titles repeat, two pinned notes
// share a position; some notes are archived, one trashed, one a conflict copy.
const NOTES: NoteSeed[] = Array.from({ length: 36 }, (_, i) => ({
  id: `n${String(i).padStart(2, '0')}`,
  body: i % 3 === 2 ? `plain note ${i}` : `note ${i} about ${['ёж', 'ЕЖ', 'еж'][i % 3]}ик`,
  title: TITLES[i % TITLES.length],
  pinned: PINNED.has(i),
  position: PINNED.get(i) ?? 0,
  archived: i === 7 || i === 16 || i === 28,
  ...(i === 11 ? { deletedAt: 9000 } : {}),
  ...(i === 25 ? { conflictOf: 'n00' } : {}),
  createdAt: 1000 + (i % 7) * 10,
  updatedAt: 5000 + ((i * 13) % 11),
  ...(i % 4 === 0 ? { tags: ['t1'] } : {}),
}));

const ORDERS = ['title', 'created_at', 'updated_at'] as const;
const DIRECTIONS = ['asc', 'desc'] as const;

const REQUESTS: [string, SearchRequest][] = [
  ["the place's own order", { view: 'notes', queryText: 'ёж' }],
  ...ORDERS.flatMap((sortBy) =>
    DIRECTIONS.map((sortDirection): [string, SearchRequest] => [
      `${sortBy} ${sortDirection}`,
      { view: 'notes', queryText: 'ёж', sortOverride: { sortBy, sortDirection } },
    ]),
  ),
  [
    'relevance asked without a full-text match',
    { view: 'notes', queryText: 'еж', sortOverride: { sortBy: 'relevance', sortDirection: 'desc' } },
  ],
  ['with the archive', { view: 'notes', queryText: 'ёж', includeArchive: true }],
  [
    'with the archive, title desc',
    { view: 'notes', queryText: 'ёж', includeArchive: true, sortOverride: { sortBy: 'title', sortDirection: 'desc' } },
  ],
  [
    'a tag chip, updated asc',
    { view: 'notes', queryText: 'Ёж', tagIds: ['t1'], sortOverride: { sortBy: 'updated_at', sortDirection: 'asc' } },
  ],
  ['titles only', { view: 'notes', queryText: 'ёж', titleOnly: true }],
  ['exact short phrase', { view: 'notes', queryText: 'еж', exactMatch: true }],
  ['the archive', { view: 'archive', queryText: 'ёж' }],
  ['the trash', { view: 'trash', queryText: 'ёж' }],
];

describe('the first page of a short-word search', () => {
  const host = setUpSqlHost();
  let adapter: PlatformAdapter;

  beforeAll(async () => {
    adapter = host.adapter();
    await seedNotes(adapter, NOTES);
  });

  it('is cut by the fixture: pinned and unpinned notes beyond the page', async () => {
    const whole = await searchNotes(adapter, { view: 'notes', queryText: 'ёж' });
    expect(whole.length).toBeGreaterThan(12);
    expect(whole.slice(0, 4).every((note) => note.isPinned)).toBe(true);
  });

  it.each(REQUESTS)('equals the first notes of the whole search: %s', async (_label, request) => {
    const whole = await searchNotes(adapter, request);
    for (const limit of [1, 3, 6, 100]) {
      expect(await searchNotes(adapter, { ...request, limit })).toEqual(whole.slice(0, limit));
    }
  });

  // The first part of the keys may hold the whole page, part of it, or nothing of it.
  it.each(REQUESTS.filter(([, request]) => request.view === 'notes'))(
    'equals the first notes of the whole search whatever part of the keys comes first: %s',
    async (_label, request) => {
      const whole = (await searchNotes(adapter, request)).map((note) => note.id);
      for (const prefixRows of [1, 2, 5, 13, 36, 1000]) {
        for (const limit of [1, 4, 9, 100]) {
          const statement = searchNotesStatement({ ...request, limit }, undefined, prefixRows);
          if (statement === null) throw new Error('no statement');
          const rows = await adapter.select(statement.sql, statement.params);
          expect(
            rows.map((row) => row['id']),
            `first ${prefixRows} keys, limit ${limit}`,
          ).toEqual(whole.slice(0, limit));
        }
      }
    },
  );

  it.each(REQUESTS.filter(([, request]) => request.view === 'notes'))(
    'tries the patterns on notes already in order: %s',
    async (_label, request) => {
      const statement = searchNotesStatement({ ...request, limit: 6 });
      if (statement === null) throw new Error('no statement');
      const plan = await queryPlan(adapter, statement.sql, statement.params);
      // Two parts, the first keys in order and the rest in order; only their key subqueries sort
      // (the keys of the place's notes), the parts where the patterns run walk their rows as they
      // come and the compound stops at the limit.
      const byId = new Map(plan.map((row) => [row.id, row] as const));
      const sorts = plan.filter((row) => /TEMP B-TREE/.test(row.detail));
      expect(sorts.map((row) => byId.get(row.parent)?.detail)).toEqual(['CO-ROUTINE ordered', 'CO-ROUTINE ordered']);
      expect(plan.filter((row) => row.parent === 0).map((row) => row.detail)).toEqual(['COMPOUND QUERY']);
      for (const part of plan.filter((row) => /LEFT-MOST SUBQUERY|UNION ALL/.test(row.detail))) {
        expect(plan.filter((row) => row.parent === part.id).map((row) => row.detail)).toEqual([
          'CO-ROUTINE ordered',
          'SCAN ordered',
          'SEARCH n USING INTEGER PRIMARY KEY (rowid=?)',
        ]);
      }
      expect(plan.filter((row) => /LEFT-MOST SUBQUERY|UNION ALL/.test(row.detail)).map((row) => row.detail)).toEqual([
        'LEFT-MOST SUBQUERY',
        'UNION ALL',
      ]);
    },
  );
});

const MATCH_REQUESTS: [string, SearchRequest][] = [
  ['relevance', { view: 'notes', queryText: 'note' }],
  ['relevance with the archive', { view: 'notes', queryText: 'note', includeArchive: true }],
  ...ORDERS.flatMap((sortBy) =>
    DIRECTIONS.map((sortDirection): [string, SearchRequest] => [
      `${sortBy} ${sortDirection}`,
      { view: 'notes', queryText: 'note', sortOverride: { sortBy, sortDirection } },
    ]),
  ),
  ['two words', { view: 'notes', queryText: 'note about' }],
  ['a tag chip', { view: 'notes', queryText: 'note', tagIds: ['t1'] }],
  ['titles only', { view: 'notes', queryText: 'beta', titleOnly: true }],
  ['the archive', { view: 'archive', queryText: 'note' }],
  ['the trash', { view: 'trash', queryText: 'note' }],
];

describe('the first page of a full-text search', () => {
  const host = setUpSqlHost();
  let adapter: PlatformAdapter;

  beforeAll(async () => {
    adapter = host.adapter();
    await seedNotes(adapter, NOTES);
  });

  it.each(MATCH_REQUESTS)('equals the first notes of the whole search, snippets and all: %s', async (_label, request) => {
    const whole = await searchNotes(adapter, request);
    expect(whole.length).toBeGreaterThan(0);
    for (const limit of [1, 3, 6, 100]) {
      expect(await searchNotes(adapter, { ...request, limit }), `limit ${limit}`).toEqual(whole.slice(0, limit));
    }
  });

  it('runs the full-text query once for the page, not once per hit', async () => {
    const statement = searchNotesStatement({ view: 'notes', queryText: 'note', limit: 6 });
    if (statement === null) throw new Error('no statement');
    const scans = (await queryPlan(adapter, statement.sql, statement.params)).filter((row) => row.detail.includes(NOTE_FTS_TABLE));
    // Two scans of the matches (the page's keys, then its rows); a rowid handed to the full-text
    // table as a constraint ("=" in its plan) would run the MATCH again for each row.
    expect(scans).toHaveLength(2);
    for (const scan of scans) expect(scan.detail).not.toMatch(/INDEX \d+:=/);
  });
});
