// The first page of a short-word (LIKE) search holds the same notes, in the same order, as the
// first ones of the whole search, for every order and place, with pinned notes and ties in the
// sort keys, whatever number of notes in order is tried before the rest; and in the notes place the
// patterns are tried on notes already in order, not on all notes sorted afterwards. The first page
// of a full-text search too, with the same snippets, its page found without a snippet per hit.
import { beforeAll, describe, expect, it } from 'vitest';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { COMMON_WORD_HITS, searchNotes, searchNotesStatement } from './notesSearch';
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
      for (const placeKeysIndex of [false, true]) {
        for (const prefixRows of [1, 2, 5, 13, 36, 1000]) {
          for (const limit of [1, 4, 9, 100]) {
            const statement = searchNotesStatement({ ...request, limit }, undefined, prefixRows, { placeKeysIndex });
            if (statement === null) throw new Error('no statement');
            const rows = await adapter.select(statement.sql, statement.params);
            expect(
              rows.map((row) => row['id']),
              `first ${prefixRows} keys, limit ${limit}${placeKeysIndex ? ', keys from their index' : ''}`,
            ).toEqual(whole.slice(0, limit));
          }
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
  it.each([
    ["the place's own order", { view: 'notes', queryText: 'ёж' }, true],
    ['with the archive', { view: 'notes', queryText: 'ёж', includeArchive: true }, true],
    ['a tag chip', { view: 'notes', queryText: 'ёж', tagIds: ['t1'] }, true],
    ['a chosen order', { view: 'notes', queryText: 'ёж', sortOverride: { sortBy: 'title', sortDirection: 'asc' } }, false],
  ] as [string, SearchRequest, boolean][])(
    'puts the place in order from the index of its keys where the database has it: %s',
    async (_label, request, fromIndex) => {
      const statement = searchNotesStatement({ ...request, limit: 6 }, undefined, undefined, { placeKeysIndex: true });
      if (statement === null) throw new Error('no statement');
      const plan = await queryPlan(adapter, statement.sql, statement.params);
      const keyReads = plan.filter((row) => /\bn\b/.test(row.detail) && !/INTEGER PRIMARY KEY/.test(row.detail)).map((row) => row.detail);
      expect(keyReads).toHaveLength(2);
      for (const read of keyReads) expect(read.includes('idx_entities_note_place_created'), read).toBe(fromIndex);
      // Where it is used, the keys come from it alone, never from the rows that hold the texts.
      if (fromIndex) for (const read of keyReads) expect(read).toMatch(/COVERING INDEX|USING INDEX/);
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

  it.each([
    ['a plain word', { view: 'notes', queryText: 'note', limit: 6 }, 4],
    ['a word and a tag chip', { view: 'notes', queryText: 'note', tagIds: ['t1'], limit: 6 }, 2],
  ] as [string, SearchRequest, number][])(
    'runs the full-text query once per part of the page, not once per hit: %s',
    async (_label, request, parts) => {
      const statement = searchNotesStatement(request);
      if (statement === null) throw new Error('no statement');
      const scans = (await queryPlan(adapter, statement.sql, statement.params)).filter((row) => row.detail.includes(NOTE_FTS_TABLE));
      // The page's rows and its keys; for a plain word also the probe of its first hits and its hits
      // with their scores. A rowid handed to the full-text table as a constraint ("=" in its plan)
      // would run the MATCH again for each row.
      expect(scans).toHaveLength(parts);
      for (const scan of scans) expect(scan.detail).not.toMatch(/INDEX \d+:=/);
    },
  );
});

// A word on more notes than COMMON_WORD_HITS: its first page comes from the place's keys walked in
// their index beside the hits, and holds what the whole search begins with all the same.
describe('the first page of a common full-text word', () => {
  const host = setUpSqlHost();
  let adapter: PlatformAdapter;
  const COUNT = COMMON_WORD_HITS + 400;

  beforeAll(async () => {
    adapter = host.adapter();
    // Every note has the word, some twice (a higher score); most bodies repeat, so scores tie. Some
    // notes are pinned (positions repeat), archived, trashed (deletion times repeat) or conflict copies.
    await adapter.execute(
      'WITH RECURSIVE i(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM i WHERE k < ?) ' +
        'INSERT INTO entities (id, kind, title, body, color, is_pinned, is_archived, archived_at, is_deleted, deleted_at, ' +
        'position, is_conflict_copy, conflict_of_id, created_at, updated_at, device_id, local_seq) ' +
        "SELECT printf('c%05d', k), 'note', printf('Note %d', k % 50), " +
        "CASE WHEN k % 97 = 0 THEN 'budget budget plan' WHEN k % 5 = 0 THEN 'a budget' ELSE 'the budget of a long year ' || (k % 3) END, " +
        "'default', k % 151 = 1 AND k % 13 <> 0 AND k % 17 <> 0, k % 13 = 0, CASE WHEN k % 13 = 0 THEN 1000 END, k % 17 = 0, CASE WHEN k % 17 = 0 THEN 2000 + k % 4 END, " +
        "k % 3, k % 401 = 7, CASE WHEN k % 401 = 7 THEN 'c00000' END, 1000 + k % 9, 5000 + k, 'test-device', 1 FROM i",
      [COUNT - 1],
    );
    await adapter.execute(
      "INSERT INTO entities_note_fts (rowid, entity_id, title, body) SELECT rowid, id, title, body FROM entities WHERE kind = 'note'",
    );
  });

  it.each([
    ['the notes place', { view: 'notes', queryText: 'budget' }],
    ['with the archive', { view: 'notes', queryText: 'budget', includeArchive: true }],
    ['the archive', { view: 'archive', queryText: 'budget' }],
    ['the trash', { view: 'trash', queryText: 'budget' }],
    ['titles only', { view: 'notes', queryText: 'note', titleOnly: true }],
  ] as [string, SearchRequest][])('equals the first notes of the whole search: %s', async (_label, request) => {
    const whole = await searchNotes(adapter, request);
    expect(whole.length).toBeGreaterThan(request.view === 'notes' ? COMMON_WORD_HITS : 100);
    for (const limit of [1, 7, 120]) {
      expect(await searchNotes(adapter, { ...request, limit }), `limit ${limit}`).toEqual(whole.slice(0, limit));
    }
  });

  it("walks the place's keys in their index, never the notes' rows", async () => {
    const statement = searchNotesStatement({ view: 'notes', queryText: 'budget', limit: 120 });
    if (statement === null) throw new Error('no statement');
    const plan = await queryPlan(adapter, statement.sql, statement.params);
    expect(plan.map((row) => row.detail)).toContain(
      'SEARCH n USING COVERING INDEX idx_entities_note_keys (is_conflict_copy=? AND is_deleted=? AND is_archived=?)',
    );
  });
});
