import { describe, expect, it } from 'vitest';
import {
  checkFilterName,
  chipCountState,
  cutHashTag,
  filtersMatching,
  findTrailingHashTag,
  moveChipFocus,
  moveInRow,
  sidebarFilterEntries,
  tagsMatchingHash,
  toggleChipColor,
} from '.';

describe('hash-tag mode', () => {
  it.each([
    ['#wo', { start: 0, text: 'wo' }],
    ['plan #wo', { start: 5, text: 'wo' }],
    ['plan #wo  ', { start: 5, text: 'wo' }],
    ['#', { start: 0, text: '' }],
    ['a #b #cd', { start: 5, text: 'cd' }],
    ['issue#12', null],
    ['a#b #', { start: 4, text: '' }],
    ['no hash', null],
    ['', null],
  ])('%j -> %j', (query, found) => {
    expect(findTrailingHashTag(query)).toEqual(found);
  });

  it('offers the tags containing the text in any case, and cuts the word from the query', () => {
    const tags = [{ name: 'Work' }, { name: 'homework' }, { name: 'Home' }];
    expect(tagsMatchingHash(tags, ' WO ').map((t) => t.name)).toEqual(['Work', 'homework']);
    expect(tagsMatchingHash(tags, '')).toHaveLength(3);
    const query = 'plan  #wo';
    expect(cutHashTag(query, findTrailingHashTag(query)!)).toBe('plan');
  });
});

describe('chip counts and colour clicks', () => {
  const counts = new Map([
    ['a', 3],
    ['b', 0],
  ]);
  it.each([
    [null, 'a', false, { count: null, disabled: false }],
    [counts, 'a', false, { count: 3, disabled: false }],
    [counts, 'b', false, { count: 0, disabled: true }],
    [counts, 'b', true, { count: 0, disabled: false }],
    [counts, 'missing', false, { count: 0, disabled: true }],
  ])('%#: %s', (map, key, selected, state) => {
    expect(chipCountState(map, key, selected)).toEqual(state);
  });

  it.each([
    [['sky'], 'single', 'sky', []],
    [['sky'], 'single', 'moss', ['moss']],
    [[], 'single', 'moss', ['moss']],
    [['sky'], 'any', 'moss', ['sky', 'moss']],
    [['sky', 'moss'], 'any', 'sky', ['moss']],
  ] as const)('%j with %s, click %s -> %j', (selected, match, key, after) => {
    expect(toggleChipColor(selected, match, key)).toEqual(after);
  });
});

describe('saved filter names', () => {
  const filters = [
    { id: '1', name: 'Work' },
    { id: '2', name: 'Home stuff' },
  ];
  it.each([
    ['  ', null, 'empty'],
    ['work', null, 'duplicate'],
    [' WORK ', null, 'duplicate'],
    ['Work', '1', 'ok'],
    ['Works', null, 'ok'],
  ] as const)('%j (renaming %s) -> %s', (name, exceptId, verdict) => {
    expect(checkFilterName(filters, name, exceptId)).toBe(verdict);
  });

  it('the search keeps names containing the text in any case', () => {
    expect(filtersMatching(filters, ' STUFF').map((f) => f.id)).toEqual(['2']);
    expect(filtersMatching(filters, '')).toHaveLength(2);
  });
});

describe('keyboard focus in the chips', () => {
  const categories = [
    { category: 'options', size: 2 },
    { category: 'recent', size: 0 },
    { category: 'tags', size: 3 },
    { category: 'color', size: 12 },
  ] as const;
  it.each([
    [null, 'ArrowDown', { category: 'options', index: 0 }],
    [null, 'ArrowUp', null],
    [{ category: 'options', index: 1 }, 'ArrowDown', { category: 'tags', index: 0 }],
    [{ category: 'tags', index: 2 }, 'ArrowUp', { category: 'options', index: 0 }],
    [{ category: 'options', index: 0 }, 'ArrowUp', null],
    [{ category: 'tags', index: 2 }, 'ArrowRight', { category: 'tags', index: 2 }],
    [{ category: 'tags', index: 0 }, 'ArrowLeft', { category: 'tags', index: 0 }],
    [{ category: 'color', index: 5 }, 'ArrowDown', { category: 'color', index: 5 }],
  ] as const)('%j + %s -> %j', (focus, key, next) => {
    expect(moveChipFocus(focus, key, categories)).toEqual(next);
  });

  it.each([
    [null, 'ArrowDown', 0],
    [0, 'ArrowUp', null],
    [0, 'ArrowLeft', 0],
    [1, 'ArrowRight', 2],
    [2, 'ArrowDown', 2],
    [2, 'ArrowUp', 1],
  ] as const)('hash row: %s + %s -> %s', (index, key, next) => {
    expect(moveInRow(index, key, 3)).toBe(next);
  });
});

describe('saved filters in the sidebar', () => {
  const work = { id: 'w' };
  const home = { id: 'h' };
  const later = { id: 'l' };
  const all = [work, home, later];
  it.each([
    [
      'nothing attached',
      [work, home],
      null,
      [
        ['w', false],
        ['h', false],
      ],
    ],
    [
      'a pinned one attached',
      [work, home],
      'h',
      [
        ['w', false],
        ['h', true],
      ],
    ],
    [
      'an unpinned one attached comes last, active',
      [work],
      'l',
      [
        ['w', false],
        ['l', true],
      ],
    ],
    ['an attached filter that is gone adds nothing', [work], 'gone', [['w', false]]],
    ['no pins, one attached', [], 'h', [['h', true]]],
  ] as const)('%s', (_name, pinned, attached, expected) => {
    expect(sidebarFilterEntries(pinned, all, attached).map((e) => [e.filter.id, e.active])).toEqual(expected);
  });
});
