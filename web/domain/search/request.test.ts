import { describe, expect, it } from 'vitest';
import {
  baseScope,
  buildSearchRequest,
  checkSearchRequest,
  orderClause,
  relevanceUnavailable,
  searchTextMode,
  textCondition,
  type SearchRequest,
} from './request';
import { searchNotesStatement } from './notesSearch';

describe('buildSearchRequest', () => {
  it('copies the search modes, chips, order and archive flag, and the window ids only for "windows"', () => {
    const options = {
      titleOnly: true,
      tagIds: ['t1'],
      tagMatch: 'all',
      colorKeys: ['red'],
      colorMatch: 'single',
      dateField: 'created_at',
      dateRangeFrom: 1,
      dateRangeTo: 2,
      sortOverride: { sortBy: 'title', sortDirection: 'asc' },
      includeArchive: true,
      groupBy: 'day',
    } as const;
    expect(buildSearchRequest('notes', 'ёлка', true, options, ['w1'])).toEqual({
      view: 'notes',
      queryText: 'ёлка',
      exactMatch: true,
      titleOnly: true,
      tagIds: ['t1'],
      tagMatch: 'all',
      colorKeys: ['red'],
      colorMatch: 'single',
      dateField: 'created_at',
      dateRangeFrom: 1,
      dateRangeTo: 2,
      sortOverride: { sortBy: 'title', sortDirection: 'asc' },
      includeArchive: true,
    });
    expect(buildSearchRequest('windows', '', false, {}, ['w1', 'w2'])).toEqual({
      view: 'windows',
      queryText: '',
      exactMatch: false,
      windowedNoteIds: ['w1', 'w2'],
    });
  });
});

describe('choice of text conditions', () => {
  const both = (word: string) => [`%${word}%`];
  it.each([
    // [label, request fields, mode, MATCH query, LIKE parameters]
    ['blank', { queryText: '   ' }, 'none', null, []],
    ['one character', { queryText: 'a' }, 'like', null, ['%a%', '%A%', '%a%', '%A%']],
    ['two characters', { queryText: ' ok ' }, 'like', null, ['%ok%', '%oK%', '%Ok%', '%OK%', '%ok%', '%oK%', '%Ok%', '%OK%']],
    ['three characters', { queryText: 'abc' }, 'match', '{title body} : "abc"', []],
    [
      'long and short words',
      { queryText: 'да нет' },
      'match',
      '{title body} : ("нет" OR "нёт")',
      ['%да%', '%дА%', '%Да%', '%ДА%', '%да%', '%дА%', '%Да%', '%ДА%'],
    ],
    ['several long words', { queryText: 'ёлка tree' }, 'match', '{title body} : (("ёлка" OR "елка") AND "tree")', []],
    ['only short words', { queryText: 'a b' }, 'like', null, ['%a%', '%A%', '%a%', '%A%', '%b%', '%B%', '%b%', '%B%']],
    ['exact, short', { queryText: 'ab', exactMatch: true, titleOnly: true }, 'like', null, ['%ab%', '%aB%', '%Ab%', '%AB%']],
    ['exact, three code points with a blank', { queryText: 'a b', exactMatch: true }, 'match', '{title body} : "a b"', []],
    ['exact phrase', { queryText: ' to do  list ', exactMatch: true }, 'match', '{title body} : "to do  list"', []],
    ['titles only', { queryText: 'abc', titleOnly: true }, 'match', '{title} : "abc"', []],
    ['percent', { queryText: '%' }, 'like', null, [...both('\\%'), ...both('\\%')]],
    ['underscore', { queryText: '_' }, 'like', null, [...both('\\_'), ...both('\\_')]],
    ['backslash', { queryText: '\\', titleOnly: true }, 'like', null, both('\\\\')],
    ['percent in a long word', { queryText: '50%' }, 'match', '{title body} : "50%"', []],
    ['quotes', { queryText: '"hi" x"' }, 'match', '{title body} : """hi"""', ['%x"%', '%X"%', '%x"%', '%X"%']],
    [
      'FTS syntax',
      { queryText: 'title:x NEAR(a hel* -b' },
      'match',
      '{title body} : ("title:x" AND "NEAR(a" AND "hel*")',
      ['%-b%', '%-B%', '%-b%', '%-B%'],
    ],
  ] as const)('%s', (_label, fields, mode, matchQuery, likeParams) => {
    const request: SearchRequest = { view: 'notes', ...fields };
    const text = textCondition(request);
    expect(text.mode).toBe(mode);
    expect(searchTextMode(request)).toBe(mode);
    expect(relevanceUnavailable(request)).toBe(mode !== 'match');
    expect(text.matchQuery).toBe(matchQuery);
    expect(text.like.params).toEqual(likeParams);
  });

  it('puts LIKE only on the entity columns, and only the title with titleOnly', () => {
    expect(textCondition({ view: 'notes', queryText: 'ab' }).like.sql).toMatch(/^\(n\.title LIKE .* OR n\.body LIKE /);
    expect(textCondition({ view: 'notes', queryText: 'ab', titleOnly: true }).like.sql).not.toContain('n.body');
  });
});

describe('checkSearchRequest', () => {
  it.each([
    ['no request', null, /a search request is required/],
    ['unknown view', { view: 'drawings', queryText: '' }, /unknown view "drawings"/],
    ['text missing', { view: 'notes' }, /queryText must be a string/],
    ['window ids not a list', { view: 'windows', queryText: '', windowedNoteIds: 'a,b' }, /windowedNoteIds must be a list/],
    ['tag ids not texts', { view: 'notes', queryText: '', tagIds: [1] }, /tagIds must be a list of texts/],
  ])('%s', (_label, request, message) => {
    expect(() => checkSearchRequest(request as unknown as SearchRequest)).toThrow(message);
    expect(() => checkSearchRequest(request as unknown as SearchRequest)).toThrow(/^domain\/search: /);
  });
});

describe('baseScope', () => {
  it('is null for the windows view without ids and binds the ids once each', () => {
    expect(baseScope({ view: 'windows', queryText: 'x' })).toBeNull();
    expect(baseScope({ view: 'windows', queryText: 'x', windowedNoteIds: [] })).toBeNull();
    expect(baseScope({ view: 'windows', queryText: '', windowedNoteIds: ['a', 'b', 'a'] })).toEqual({
      sql: "n.kind = 'note' AND n.id IN (?, ?)",
      params: ['a', 'b'],
    });
  });
});

describe('orderClause', () => {
  it('never puts an unknown sort field or direction into SQL', () => {
    const hostile = [
      { sortBy: 'title; DROP TABLE entities', sortDirection: 'asc' },
      { sortBy: 'title', sortDirection: 'constructor' },
      { sortBy: 'rowid', sortDirection: 'desc' },
    ];
    for (const sortOverride of hostile) {
      const request = { view: 'archive', queryText: '', sortOverride } as unknown as SearchRequest;
      expect(orderClause(request, 'none')).toBe('n.created_at DESC, n.rowid DESC');
    }
  });
});

describe('a limited request', () => {
  it('binds the limit as the last parameter', () => {
    const statement = searchNotesStatement({ view: 'notes', queryText: 'plan', limit: 120 });
    expect(statement?.sql.endsWith(' LIMIT ?')).toBe(true);
    expect(statement?.params.at(-1)).toBe(120);
  });

  it.each([0, -1, 1.5, Number.NaN])('refuses the limit %s', (limit) => {
    expect(() => checkSearchRequest({ view: 'notes', queryText: '', limit })).toThrow('limit must be a positive whole number');
  });
});
