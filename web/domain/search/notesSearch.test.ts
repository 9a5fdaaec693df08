import { beforeAll, describe, expect, it } from 'vitest';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import {
  countNotesByPlace,
  countNotesStatement,
  searchListedNotes,
  searchNoteSnippets,
  searchNotes,
  searchNotesStatement,
  searchScopeQuery,
  type NoteSearchResult,
} from './notesSearch';
import { rankSearchResult, readResultWindow, RESULT_WINDOW_SIZE } from './ranked';
import type { SearchRequest } from './request';
import type { SnippetPart } from './snippets';
import { queryPlan, seedNotes, topLevelLoops, type NoteSeed } from './testNotes';

const hit = (text: string): SnippetPart => ({ text, matched: true });
const plain = (text: string): SnippetPart => ({ text, matched: false });

/** A whole result's entries as the notes store reads them: its row keys in order, then windows of them. */
async function rankedEntries(adapter: PlatformAdapter, request: SearchRequest): Promise<string[]> {
  const { rowids } = await rankSearchResult(adapter, request);
  const entries: string[] = [];
  for (let start = 0; start < rowids.length; start += RESULT_WINDOW_SIZE) {
    for (const entry of await readResultWindow(adapter, rowids.slice(start, start + RESULT_WINDOW_SIZE))) entries.push(entry.id);
  }
  return entries;
}

function ids(results: readonly NoteSearchResult[]): string[] {
  return results.map((result) => result.id);
}

function byId(results: readonly NoteSearchResult[], id: string): NoteSearchResult {
  const found = results.find((result) => result.id === id);
  if (found === undefined) throw new Error(`${id} not in the results ${JSON.stringify(ids(results))}`);
  return found;
}

// Live notes whose texts exercise the text rules.
const TEXT_NOTES: NoteSeed[] = [
  { id: 'yo1', body: 'Ёлка в лесу\nстоит зелёная' },
  { id: 'yo2', body: 'Праздник\nнаша елка стоит' },
  { id: 'ezh1', body: 'ЕЖ бежит по дорожке' },
  { id: 'ezh2', body: 'маленький ёж' },
  { id: 'hello1', body: 'HELLO world' },
  { id: 'hello2', body: 'say hello again' },
  { id: 'quote', body: 'he said "hello" loudly' },
  { id: 'da1', body: 'ДА, конечно нет' },
  { id: 'da2', body: 'нет и всё' },
  { id: 'da3', body: 'да будет свет' },
  { id: 'pct', body: 'скидка 50% на всё' },
  { id: 'pct2', body: 'скидка 50 процентов' },
  { id: 'under', body: 'snake_case name' },
  { id: 'plain', body: 'one two three' },
  { id: 'slash', body: 'path C:\\dir\\file' },
  { id: 'dir', body: 'a dir listing' },
  { id: 'syntax', body: 'use NEAR(x y) and col:val with a* glob' },
  { id: 'todo1', body: 'my to do list for today' },
  { id: 'todo2', body: 'list: to do later' },
  { id: 'cats', body: 'cat and CAT and Cat' },
  { id: 'emoji', body: 'привет 😀 мир 😀 пока' },
  { id: 'long', body: `Intro line\n${'x'.repeat(700)} zq` },
  { id: 'titled', body: `${'\n'.repeat(650)}Qz memo`, title: 'Qz memo' },
];

describe('searchNotes over text', () => {
  const host = setUpSqlHost();
  let adapter: PlatformAdapter;

  beforeAll(async () => {
    adapter = host.adapter();
    await seedNotes(adapter, TEXT_NOTES);
  });

  const find = async (queryText: string, fields: Partial<SearchRequest> = {}) =>
    searchNotes(adapter, { view: 'notes', queryText, ...fields });

  it.each([
    ['a word of the full-text index', 'hello', {}],
    ['a short word', 'ёж', {}],
    ['a hit beyond the carried text', 'zq', {}],
    ['a title hit', 'qz memo', {}],
    ['title only', 'hello', { titleOnly: true }],
  ] as const)('list entries and snippets by id agree with the whole search: %s', async (_label, queryText, fields) => {
    const request: SearchRequest = { view: 'notes', queryText, ...fields };
    const whole = await searchNotes(adapter, request);
    expect(whole.length).toBeGreaterThan(0);
    const entries = await searchListedNotes(adapter, request);
    expect(entries.map((r) => r.id)).toEqual(ids(whole));
    expect(await rankedEntries(adapter, request)).toEqual(ids(whole));
    expect(entries.every((r) => !('title' in r) && !('content' in r))).toBe(true);
    const snippets = await searchNoteSnippets(adapter, request, [...ids(whole)].reverse().concat('plain'));
    expect(ids(snippets).sort()).toEqual(ids(whole).sort());
    for (const result of whole) {
      const one = byId(snippets, result.id);
      expect([one.snippetParts, one.titleSnippetParts, one.content]).toEqual([
        result.snippetParts,
        result.titleSnippetParts,
        result.content,
      ]);
    }
  });

  it.each([
    // е/ё and case, Russian and English
    ['ёлка', {}, ['yo1', 'yo2']],
    ['елка', {}, ['yo1', 'yo2']],
    ['ЁЛКА', {}, ['yo1', 'yo2']],
    ['еЛкА', {}, ['yo1', 'yo2']],
    ['зеленая', {}, ['yo1']],
    ['Ёж', {}, ['ezh1', 'ezh2']],
    ['еЖ', {}, ['ezh1', 'ezh2']],
    ['hello', {}, ['hello1', 'hello2', 'quote']],
    ['HeLLo', {}, ['hello1', 'hello2', 'quote']],
    ['да', {}, ['da1', 'da3']],
    ['ДА', {}, ['da1', 'da3']],
    // A long word through the index and a short one through LIKE, both required.
    ['да нет', {}, ['da1']],
    ['нет', {}, ['da1', 'da2']],
    // LIKE wildcards and the escape character match only themselves.
    ['%', {}, ['pct']],
    ['0%', {}, ['pct']],
    ['50%', {}, ['pct']],
    ['_', {}, ['under']],
    ['e_', {}, ['under']],
    ['\\d', {}, ['slash']],
    // FTS syntax stays literal text.
    ['"hello"', {}, ['quote']],
    ['hello"', {}, ['quote']],
    ['col:val', {}, ['syntax']],
    ['NEAR(x', {}, ['syntax']],
    ['a*', {}, ['syntax']],
    ['title:hello', {}, []],
    ['hel*', {}, []],
    ['-world', {}, []],
    ['^say', {}, []],
    ['"(){}*^:+', {}, []],
    // Exact phrases.
    ['to do list', { exactMatch: true }, ['todo1']],
    ['to do list', {}, ['todo1', 'todo2']],
    ['ёлка В', { exactMatch: true }, ['yo1']],
    ['да', { exactMatch: true }, ['da1', 'da3']],
    // Titles only.
    ['стоит', { titleOnly: true }, []],
    ['лесу', { titleOnly: true }, ['yo1']],
    ['ДА', { titleOnly: true }, ['da1', 'da3']],
    ['zq', {}, ['long']],
  ] as const)('%j %j finds %j', async (queryText, fields, expected) => {
    expect(new Set(ids(await find(queryText, fields)))).toEqual(new Set(expected));
  });

  it('marks full-text hits in the body and the title', async () => {
    const hello = byId(await find('hello'), 'hello2');
    expect(hello.snippetParts).toEqual([plain('say '), hit('hello'), plain(' again')]);
    expect(hello.titleSnippetParts).toEqual([plain('say '), hit('hello'), plain(' again')]);

    // A hit only in the body: no title parts at all.
    const elka = byId(await find('ёлка'), 'yo2');
    expect(elka.snippetParts).toEqual([plain('Праздник\nнаша '), hit('елка'), plain(' стоит')]);
    expect(elka).not.toHaveProperty('titleSnippetParts');

    const cats = byId(await find('cat'), 'cats');
    expect(cats.snippetParts).toEqual([hit('cat'), plain(' and '), hit('CAT'), plain(' and '), hit('Cat')]);

    const emoji = byId(await find('мир'), 'emoji');
    expect(emoji.snippetParts).toEqual([plain('привет 😀 '), hit('мир'), plain(' 😀 пока')]);
  });

  it('gives title parts and no body parts when searching titles only', async () => {
    const [only] = await find('лесу', { titleOnly: true });
    expect(only?.snippetParts).toEqual([]);
    expect(only?.titleSnippetParts).toEqual([plain('Ёлка в '), hit('лесу')]);
  });

  it('cuts LIKE snippets around the first variant found', async () => {
    const results = await find('да');
    expect(byId(results, 'da1').snippetParts).toEqual([hit('ДА'), plain(', конечно нет')]);
    expect(byId(results, 'da3').snippetParts).toEqual([hit('да'), plain(' будет свет')]);
    expect(byId(await find('ё'), 'da2').snippetParts).toEqual([plain('нет и вс'), hit('ё')]);
    expect(byId(await find('ЁЖ'), 'ezh2').snippetParts).toEqual([plain('маленький '), hit('ёж')]);
  });

  it('falls back to the title and leaves hits beyond the listed body without snippet', async () => {
    const [long] = await find('zq');
    expect(long?.snippetParts).toEqual([]);
    expect(long).not.toHaveProperty('titleSnippetParts');
    expect(long?.content).toHaveLength(600);

    const [titled] = await find('qz');
    expect(titled?.id).toBe('titled');
    expect(titled?.snippetParts).toEqual([]);
    expect(titled?.titleSnippetParts).toEqual([hit('Qz'), plain(' memo')]);

    const [titleOnly] = await find('qz', { titleOnly: true });
    expect(titleOnly?.snippetParts).toEqual([]);
    expect(titleOnly?.titleSnippetParts).toEqual([hit('Qz'), plain(' memo')]);
  });

  it('gives no snippets without query text', async () => {
    const all = await find('  ');
    expect(all).toHaveLength(TEXT_NOTES.length);
    expect(all.every((result) => result.snippetParts.length === 0 && result.titleSnippetParts === undefined)).toBe(true);
  });

  it('finds the same notes and counts as the plain JOIN of the full-text table', async () => {
    const requests: SearchRequest[] = [
      { view: 'notes', queryText: 'ёлка' },
      { view: 'notes', queryText: 'да нет' },
      { view: 'notes', queryText: 'hello', titleOnly: true },
      { view: 'notes', queryText: 'to do list', exactMatch: true },
      { view: 'notes', queryText: 'стоит', sortOverride: { sortBy: 'title', sortDirection: 'asc' } },
    ];
    for (const request of requests) {
      const search = searchNotesStatement(request);
      const count = countNotesStatement(request);
      if (search === null) throw new Error('no statement');
      expect(search.sql).toContain(' CROSS JOIN entities n ');
      const asJoin = (sql: string) => sql.replace(' CROSS JOIN entities n ', ' JOIN entities n ');
      expect(await adapter.select(search.sql, search.params)).toEqual(await adapter.select(asJoin(search.sql), search.params));
      expect(await adapter.select(count.sql, count.params)).toEqual(await adapter.select(asJoin(count.sql), count.params));
    }
  });
});

// Notes in every place, with known times and positions.
const PLACE_NOTES: NoteSeed[] = [
  { id: 'e1', body: '', createdAt: 10, updatedAt: 10 },
  { id: 'e2', body: '\n', createdAt: 20, updatedAt: 20 },
  { id: 'e3', body: '', createdAt: 30, updatedAt: 30, tags: ['t-other'] },
  { id: 'e4', body: '\n', createdAt: 40, updatedAt: 41 },
  { id: 'e5', body: '', createdAt: 50, updatedAt: 50, removedTags: ['t-other'] },
  { id: 'p1', body: 'pinned beta alpha', pinned: true, position: 2000, createdAt: 100 },
  { id: 'p2', body: 'pinned alpha', pinned: true, position: 3000, createdAt: 110, color: 'red' },
  { id: 'l1', body: 'live gamma', createdAt: 120, updatedAt: 900 },
  { id: 'l2', body: 'live alpha', createdAt: 130, updatedAt: 800, tags: ['t1', 't2'], color: 'blue' },
  { id: 'l3', body: 'alpha zeta', createdAt: 135, updatedAt: 700, tags: ['t1'] },
  { id: 'l4', body: 'beta alpha', createdAt: 138, updatedAt: 600 },
  { id: 'a1', body: 'archived alpha', archived: true, createdAt: 140, tags: ['t1'] },
  { id: 't1', body: 'trashed alpha', deletedAt: 500, createdAt: 150 },
  { id: 't2', body: 'trashed beta', deletedAt: 600, createdAt: 160 },
  { id: 'c1', body: 'conflict alpha', conflictOf: 'l1', createdAt: 170 },
];

describe('searchNotes by place and order', () => {
  const host = setUpSqlHost();
  let adapter: PlatformAdapter;

  beforeAll(async () => {
    adapter = host.adapter();
    await seedNotes(adapter, PLACE_NOTES);
  });

  it.each([
    // [label, request, ids in order]
    [
      'notes: pinned by position, then newest created; no archive, trash or conflict copies',
      { view: 'notes', queryText: '' },
      ['p2', 'p1', 'l4', 'l3', 'l2', 'l1', 'e5', 'e4', 'e3', 'e2', 'e1'],
    ],
    [
      'notes with the archive',
      { view: 'notes', queryText: 'alpha', includeArchive: true, sortOverride: { sortBy: 'created_at', sortDirection: 'desc' } },
      ['p2', 'p1', 'a1', 'l4', 'l3', 'l2'],
    ],
    ['archive', { view: 'archive', queryText: '' }, ['a1']],
    ['archive with the live notes', { view: 'archive', queryText: 'al', includeArchive: true }, ['p2', 'p1', 'a1', 'l4', 'l3', 'l2']],
    ['trash, last deleted first', { view: 'trash', queryText: '' }, ['t2', 't1']],
    [
      'windows in the windows order, any state, conflict copies too',
      { view: 'windows', queryText: '', windowedNoteIds: ['l1', 'c1', 't1', 'a1', 'l1', 'gone'] },
      ['l1', 'c1', 't1', 'a1'],
    ],
    [
      'windows with a search keep the windows order',
      { view: 'windows', queryText: 'alpha', windowedNoteIds: ['l3', 'c1', 'p1', 'l1'] },
      ['l3', 'c1', 'p1'],
    ],
    [
      'windows with a sort take the sort',
      { view: 'windows', queryText: '', windowedNoteIds: ['l1', 'c1', 'l2'], sortOverride: { sortBy: 'title', sortDirection: 'asc' } },
      ['c1', 'l2', 'l1'],
    ],
    [
      'title ascending keeps pinned notes first by position',
      { view: 'notes', queryText: 'alpha', sortOverride: { sortBy: 'title', sortDirection: 'asc' } },
      ['p2', 'p1', 'l3', 'l4', 'l2'],
    ],
    [
      'updated descending',
      { view: 'notes', queryText: 'alpha', sortOverride: { sortBy: 'updated_at', sortDirection: 'desc' } },
      ['p2', 'p1', 'l2', 'l3', 'l4'],
    ],
    [
      'relevance on a LIKE search keeps the place order',
      { view: 'notes', queryText: 'al', sortOverride: { sortBy: 'relevance', sortDirection: 'desc' } },
      ['p2', 'p1', 'l4', 'l3', 'l2'],
    ],
    [
      'an unknown sort keeps the place order',
      { view: 'trash', queryText: 'ed', sortOverride: { sortBy: 'colour', sortDirection: 'asc' } },
      ['t2', 't1'],
    ],
  ] as const)('%s', async (_label, request, expected) => {
    expect(ids(await searchNotes(adapter, request as SearchRequest))).toEqual(expected);
    // A whole list's entries leave the untouched empty notes out (e1, e2, e5: empty, never changed, no live tag).
    const listed = expected.filter((id) => !['e1', 'e2', 'e5'].includes(id));
    expect((await searchListedNotes(adapter, request as SearchRequest)).map((r) => r.id)).toEqual(listed);
    expect(await rankedEntries(adapter, request as SearchRequest)).toEqual(listed);
    expect(ids(await searchNoteSnippets(adapter, request as SearchRequest, [...expected].reverse())).sort()).toEqual([...expected].sort());
  });

  it("reads a window of a result's entries in the order of its keys, without the keys whose note is gone", async () => {
    const { rowids } = await rankSearchResult(adapter, { view: 'notes', queryText: 'alpha' });
    const shuffled = [rowids[2]!, 987654, rowids[0]!, rowids[1]!];
    const order = await searchListedNotes(adapter, { view: 'notes', queryText: 'alpha' });
    expect((await readResultWindow(adapter, shuffled)).map((entry) => entry.id)).toEqual([order[2]!.id, order[0]!.id, order[1]!.id]);
    await expect(readResultWindow(adapter, new Array<number>(RESULT_WINDOW_SIZE + 1).fill(1))).rejects.toThrow(/^domain\/search: a window/);
  });

  it('orders a full-text search by relevance', async () => {
    await seedNotes(adapter, [
      { id: 'r-weak', body: `omega ${'filler words here '.repeat(30)}` },
      { id: 'r-strong', body: 'omega omega omega' },
    ]);
    expect(ids(await searchNotes(adapter, { view: 'notes', queryText: 'omega' }))).toEqual(['r-strong', 'r-weak']);
  });

  it('answers a windows request without ids without touching the database', async () => {
    const untouchable = new Proxy(adapter, {
      get(target, key, receiver) {
        if (key === 'select' || key === 'execute') throw new Error('the database was touched');
        return Reflect.get(target, key, receiver) as unknown;
      },
    });
    expect(await searchNotes(untouchable, { view: 'windows', queryText: 'alpha', windowedNoteIds: [] })).toEqual([]);
    expect(await searchNotes(untouchable, { view: 'windows', queryText: 'alpha' })).toEqual([]);
    expect(searchScopeQuery({ view: 'windows', queryText: '' })).toBeNull();
  });

  it('returns list records: booleans, the first 600 characters of the body', async () => {
    const [p2] = await searchNotes(adapter, { view: 'notes', queryText: 'pinned alpha', exactMatch: true });
    expect(p2).toMatchObject({
      id: 'p2',
      title: 'pinned alpha',
      content: 'pinned alpha',
      contentType: 'text',
      color: 'red',
      isPinned: true,
      isArchived: false,
      isDeleted: false,
      createdAt: 110,
      updatedAt: 111,
      deletedAt: null,
      isConflictCopy: false,
      conflictOfNoteId: null,
      position: 3000,
    });
  });

  it('rejects bad requests with a clear error and rejects with the database error on a failing statement', async () => {
    await expect(searchNotes(adapter, { view: 'bin', queryText: 'x' } as unknown as SearchRequest)).rejects.toThrow(
      /^domain\/search: unknown view/,
    );
    await expect(countNotesByPlace(adapter, { view: 'notes', queryText: 7 } as unknown as SearchRequest)).rejects.toThrow(
      /^domain\/search: queryText must be a string/,
    );
    const broken = { ...adapter, select: () => Promise.reject(new Error('database is locked')) } as PlatformAdapter;
    await expect(searchNotes(broken, { view: 'notes', queryText: 'alpha' })).rejects.toThrow('database is locked');
  });
});

describe('countNotesByPlace', () => {
  const host = setUpSqlHost();
  let adapter: PlatformAdapter;

  beforeAll(async () => {
    adapter = host.adapter();
    await seedNotes(adapter, PLACE_NOTES);
  });

  it.each([
    // Untouched empty notes (e1, e2, e5), trashed notes and conflict copies are never counted.
    ['no text', { queryText: '' }, { notes: 8, archive: 1 }],
    ['full-text', { queryText: 'alpha' }, { notes: 5, archive: 1 }],
    ['LIKE', { queryText: 'al' }, { notes: 5, archive: 1 }],
    ['long and short word', { queryText: 'alpha ze' }, { notes: 1, archive: 0 }],
    ['titles only', { queryText: 'beta', titleOnly: true }, { notes: 2, archive: 0 }],
    ['nothing found', { queryText: 'nowhere' }, { notes: 0, archive: 0 }],
    ['tag chip', { queryText: 'alpha', tagIds: ['t1'] }, { notes: 2, archive: 1 }],
    ['all tags', { queryText: 'alpha', tagIds: ['t1', 't2'], tagMatch: 'all' }, { notes: 1, archive: 0 }],
    ['colour chip', { queryText: '', colorKeys: ['red', 'blue'] }, { notes: 2, archive: 0 }],
    ['date range', { queryText: 'al', dateField: 'created_at', dateRangeFrom: 125, dateRangeTo: 140 }, { notes: 3, archive: 1 }],
  ] as const)('%s', async (_label, fields, expected) => {
    for (const view of ['notes', 'archive', 'trash', 'windows'] as const) {
      expect(await countNotesByPlace(adapter, { view, ...fields })).toEqual(expected);
    }
    // A whole result's read counts the same where the view shows counts, and lists its own place.
    for (const [view, includeArchive] of [
      ['notes', false],
      ['archive', false],
      ['notes', true],
    ] as const) {
      const request: SearchRequest = { view, ...fields, includeArchive };
      const ranked = await rankSearchResult(adapter, request);
      expect(ranked.counts).toEqual(expected);
      expect(await rankedEntries(adapter, request)).toEqual((await searchListedNotes(adapter, request)).map((r) => r.id));
    }
    for (const view of ['trash', 'windows'] as const) {
      expect((await rankSearchResult(adapter, { view, ...fields, windowedNoteIds: ['l2', 'a1', 't1'] })).counts).toBeNull();
    }
  });

  it('counts each place less its untouched notes through indexes alone when nothing narrows it', async () => {
    await seedNotes(adapter, [
      { id: 'ae1', body: '', archived: true, createdAt: 60, updatedAt: 60 },
      { id: 'ae2', body: '\n', archived: true, createdAt: 61, updatedAt: 61, tags: ['t1'] },
    ]);
    try {
      expect(await countNotesByPlace(adapter, { view: 'archive', queryText: '' })).toEqual({ notes: 8, archive: 2 });
    } finally {
      await adapter.execute("DELETE FROM entity_tags WHERE entity_id IN ('ae1', 'ae2')");
      await adapter.execute("DELETE FROM entities WHERE id IN ('ae1', 'ae2')");
    }
    // Where the database lacks that index (the browser runtime's), the statement does not name it
    // and counts the same.
    const plain = countNotesStatement({ view: 'notes', queryText: '' });
    expect(plain.sql).not.toContain('INDEXED BY');
    const [row] = await adapter.select(plain.sql, plain.params);
    expect({ notes: row?.['notes_count'], archive: row?.['archive_count'] }).toEqual({ notes: 8, archive: 1 });
    const statement = countNotesStatement({ view: 'notes', queryText: '' }, { emptyUnchangedIndex: true });
    const plan = (await queryPlan(adapter, statement.sql, statement.params)).map((row) => row.detail);
    expect(plan.filter((detail) => /^SCAN (n|entities)\b/.test(detail))).toEqual([]);
    // The places' notes are counted in their keys; the untouched candidates are found in their own
    // index, never by reading every note's row.
    expect(plan.filter((detail) => /^SEARCH n\b/.test(detail))).toEqual([
      expect.stringMatching(/USING COVERING INDEX idx_entities_note_keys/),
      expect.stringMatching(/USING INDEX idx_entities_empty_unchanged/),
      expect.stringMatching(/USING COVERING INDEX idx_entities_note_keys/),
      expect.stringMatching(/USING INDEX idx_entities_empty_unchanged/),
    ]);
  });

  it('leaves untouched empty notes out in the base scope, ahead of the short words and chips', () => {
    const { sql } = countNotesStatement({ view: 'notes', queryText: 'alpha ze', tagIds: ['t1'] });
    const where = sql.slice(sql.indexOf(' WHERE ') + ' WHERE '.length);
    expect(where.startsWith('entities_note_fts MATCH ? AND n.kind = ')).toBe(true);
    const untouched = where.indexOf(' AND NOT (n.created_at = n.updated_at AND n.body IN ');
    expect(untouched).toBeGreaterThan(where.indexOf('(n.is_deleted = 0 AND n.is_archived = 1)'));
    expect(untouched).toBeLessThan(where.indexOf(' AND ((n.title LIKE '));
    expect(untouched).toBeLessThan(where.indexOf('EXISTS (SELECT 1 FROM entity_tags chip_et'));
  });
});

describe('search with chips', () => {
  const host = setUpSqlHost();
  let adapter: PlatformAdapter;

  beforeAll(async () => {
    adapter = host.adapter();
    await seedNotes(adapter, PLACE_NOTES);
  });

  it.each([
    ['any of the tags', { queryText: 'alpha', tagIds: ['t1', 't2'] }, ['l3', 'l2']],
    ['any of the tags with the archive', { queryText: 'alpha', tagIds: ['t1'], includeArchive: true }, ['a1', 'l3', 'l2']],
    ['all the tags', { queryText: 'alpha', tagIds: ['t1', 't2', 't1'], tagMatch: 'all' }, ['l2']],
    ['a removed tag does not count', { queryText: '', tagIds: ['t-other'] }, ['e3']],
    ['colours', { queryText: 'alpha', colorKeys: ['blue', 'red'] }, ['p2', 'l2']],
    ['single colour takes the first', { queryText: 'alpha', colorKeys: ['blue', 'red'], colorMatch: 'single' }, ['l2']],
    ['date range on LIKE', { queryText: 'al', dateField: 'updated_at', dateRangeFrom: 650, dateRangeTo: 800 }, ['l3', 'l2']],
    ['tag with a short word', { queryText: 'al', tagIds: ['t1'] }, ['l3', 'l2']],
    ['chips alone', { queryText: '', tagIds: ['t1'], colorKeys: ['blue'] }, ['l2']],
  ] as const)('%s', async (_label, fields, expected) => {
    const results = await searchNotes(adapter, { view: 'notes', ...fields });
    expect(new Set(ids(results))).toEqual(new Set(expected));
    expect(results).toHaveLength(expected.length);
  });

  it('gives the dictionary counts a scope without untouched empty notes', async () => {
    const scope = searchScopeQuery({ view: 'notes', queryText: 'alpha' });
    if (scope === null) throw new Error('no scope');
    const rows = await adapter.select(
      `SELECT dict_et.tag_id AS value, COUNT(*) AS count FROM ${scope.from} ` +
        `JOIN entity_tags dict_et ON dict_et.entity_id = ${scope.alias}.id AND dict_et.is_deleted = 0 ` +
        `WHERE ${scope.where} GROUP BY dict_et.tag_id ORDER BY value`,
      scope.params,
    );
    expect(rows).toEqual([
      { value: 't1', count: 2 },
      { value: 't2', count: 1 },
    ]);
    const empty = searchScopeQuery({ view: 'notes', queryText: '' });
    if (empty === null) throw new Error('no scope');
    const notes = await adapter.select(`SELECT n.id AS id FROM ${empty.from} WHERE ${empty.where} ORDER BY n.id`, empty.params);
    expect(notes.map((row) => row['id'])).toEqual(['e3', 'e4', 'l1', 'l2', 'l3', 'l4', 'p1', 'p2']);
  });
});

// The planner decides on its own without table statistics (a user's database has none) and with
// them; the full-text table stays the outer loop either way.
describe.each([
  ['without', false],
  ['with', true],
] as const)('query plans %s table statistics', (_label, analyzed) => {
  const host = setUpSqlHost();
  let adapter: PlatformAdapter;

  beforeAll(async () => {
    adapter = host.adapter();
    const notes: NoteSeed[] = [];
    for (let i = 0; i < 300; i += 1) {
      notes.push({
        id: `q${i}`,
        body: `note ${i} about alpha and ёлка`,
        tags: i % 10 === 0 ? ['t1'] : [],
        pinned: i % 50 === 0,
        position: i,
      });
    }
    await seedNotes(adapter, notes);
    if (analyzed) await adapter.execute('ANALYZE');
  });

  const requests: [string, SearchRequest][] = [
    ['one word', { view: 'notes', queryText: 'alpha' }],
    [
      'long and short words with chips and dates',
      {
        view: 'notes',
        queryText: 'alpha ё',
        tagIds: ['t1'],
        colorKeys: ['default'],
        dateField: 'created_at',
        dateRangeFrom: 0,
        dateRangeTo: 1e13,
      },
    ],
    ['titles only, all tags', { view: 'archive', queryText: 'note', titleOnly: true, tagIds: ['t1', 't2'], tagMatch: 'all' }],
    [
      'phrase with the archive, sorted by title',
      {
        view: 'notes',
        queryText: 'about alpha',
        exactMatch: true,
        includeArchive: true,
        sortOverride: { sortBy: 'title', sortDirection: 'asc' },
      },
    ],
    ['trash', { view: 'trash', queryText: 'ёлка' }],
    ['windows', { view: 'windows', queryText: 'alpha', windowedNoteIds: ['q1', 'q2', 'q3'] }],
  ];

  // The full-text table is the outer loop, searched by MATCH alone (not by rowid per note), and
  // each hit's entity row is looked up by rowid.
  function expectFullTextOnce(plan: Awaited<ReturnType<typeof queryPlan>>): void {
    const loops = topLevelLoops(plan);
    expect(loops[0]).toMatch(/^SCAN entities_note_fts VIRTUAL TABLE INDEX \d+:M/);
    expect(loops[1]).toBe('SEARCH n USING INTEGER PRIMARY KEY (rowid=?)');
    expect(plan.filter((row) => row.detail.includes('entities_note_fts'))).toHaveLength(1);
  }

  it.each(requests)('search starts from the full-text index: %s', async (_label, request) => {
    const statement = searchNotesStatement(request);
    if (statement === null) throw new Error('no statement');
    expectFullTextOnce(await queryPlan(adapter, statement.sql, statement.params));
  });

  it.each(requests)('place counts start from the full-text index: %s', async (_label, request) => {
    const statement = countNotesStatement(request);
    expectFullTextOnce(await queryPlan(adapter, statement.sql, statement.params));
  });

  it('the dictionary counts over the search scope start from the full-text index', async () => {
    const scope = searchScopeQuery({ view: 'notes', queryText: 'alpha', tagIds: ['t1'] });
    if (scope === null) throw new Error('no scope');
    const tags =
      `SELECT dict_et.tag_id AS value, COUNT(*) AS count FROM ${scope.from} ` +
      `JOIN entity_tags dict_et ON dict_et.entity_id = ${scope.alias}.id AND dict_et.is_deleted = 0 ` +
      `WHERE ${scope.where} GROUP BY dict_et.tag_id`;
    const colors = `SELECT n.color AS value, COUNT(*) AS count FROM ${scope.from} WHERE ${scope.where} GROUP BY n.color`;
    expectFullTextOnce(await queryPlan(adapter, tags, scope.params));
    expectFullTextOnce(await queryPlan(adapter, colors, scope.params));
  });

  // Without a full-text match, a tag chip leads: its links are read by tag and each note is looked
  // up by id, rather than every note of the place being walked; with several tags, any of which may
  // match, the place is walked as before (a note carrying two of them would come twice).
  it.each([
    ['one tag, no text', { view: 'notes', queryText: '', tagIds: ['t1'] }, true],
    ['one tag, a short word', { view: 'notes', queryText: 'ё', tagIds: ['t1'], tagMatch: 'any' }, true],
    ['every tag of two', { view: 'trash', queryText: '', tagIds: ['t1', 't2'], tagMatch: 'all' }, true],
    ['any tag of two', { view: 'notes', queryText: '', tagIds: ['t1', 't2'] }, false],
    ['the open notes', { view: 'windows', queryText: '', tagIds: ['t1'], windowedNoteIds: ['q1', 'q10'] }, false],
  ] as [string, SearchRequest, boolean][])('a tag chip leads the list and its counts: %s', async (_label, request, led) => {
    const statement = searchNotesStatement(request);
    if (statement === null) throw new Error('no statement');
    const scope = searchScopeQuery(request);
    if (scope === null) throw new Error('no scope');
    const colors = `SELECT n.color AS value, COUNT(*) AS count FROM ${scope.from} WHERE ${scope.where} GROUP BY n.color`;
    const count = countNotesStatement(request);
    for (const [sql, params] of [
      [statement.sql, statement.params],
      [colors, scope.params],
      ...(request.view === 'windows' ? [] : [[count.sql, count.params] as const]),
    ] as const) {
      const loops = topLevelLoops(await queryPlan(adapter, sql, params));
      if (led) {
        // With statistics of this fixture, whose links all carry one tag, the links may be scanned whole.
        expect(loops[0]).toMatch(/^(SEARCH chip_drive USING INDEX idx_entity_tags_tag_id \(tag_id=\?\)|SCAN chip_drive)$/);
        expect(loops.slice(1)).toEqual(['SEARCH n USING INDEX sqlite_autoindex_entities_1 (id=?)']);
      } else {
        expect(loops.some((loop) => loop.startsWith('SEARCH chip_drive') || loop.startsWith('SCAN chip_drive'))).toBe(false);
      }
    }
  });

  // The snippets of a screen of cards: a few notes found by id, never the place walked in its order
  // testing each note, and no order (a relevance order works out statistics over every hit).
  it.each([
    ['a short word', { view: 'notes', queryText: 'ё' }, 'ids'],
    ['a short word and a tag', { view: 'archive', queryText: 'ё', tagIds: ['t1'] }, 'ids'],
    ['no text, sorted by title', { view: 'notes', queryText: '', sortOverride: { sortBy: 'title', sortDirection: 'asc' } }, 'ids'],
    ['a word', { view: 'notes', queryText: 'alpha' }, 'match'],
    ['a word in the trash, titles only', { view: 'trash', queryText: 'note', titleOnly: true }, 'match'],
  ] as [string, SearchRequest, 'ids' | 'match'][])('the snippets of some cards are read by id: %s', async (_label, request, led) => {
    const statement = searchNotesStatement(request, undefined, undefined, { ids: ['q1', 'q2', 'q3'] });
    if (statement === null) throw new Error('no statement');
    const plan = await queryPlan(adapter, statement.sql, statement.params);
    expect(plan.some((row) => row.detail.includes('ORDER BY'))).toBe(false);
    const loops = topLevelLoops(plan);
    if (led === 'ids') {
      expect(loops).toEqual([expect.stringMatching(/^SCAN (wanted|json_each)/), 'SEARCH n USING INDEX sqlite_autoindex_entities_1 (id=?)']);
    } else {
      // The full-text table is asked for the hits among those rowids ("=": the rowids are its constraint).
      expect(loops).toEqual([
        expect.stringMatching(/^SCAN entities_note_fts VIRTUAL TABLE INDEX \d+:=M/),
        'SEARCH n USING INTEGER PRIMARY KEY (rowid=?)',
      ]);
    }
  });

  it('LIKE and plain requests do not touch the full-text table', async () => {
    for (const queryText of ['', 'al']) {
      const statement = countNotesStatement({ view: 'notes', queryText });
      const plan = await queryPlan(adapter, statement.sql, statement.params);
      expect(plan.some((row) => row.detail.includes('entities_note_fts'))).toBe(false);
    }
  });
});
