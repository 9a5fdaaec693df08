import { describe, expect, it } from 'vitest';
import {
  canSaveAsFilter,
  chipConditionsOf,
  conditionsChanged,
  hasActiveConditions,
  isSidebarSelection,
  notesSearchConditionsOf,
} from './derived';
import { createFilterChipsStore } from './createFilterChipsStore';
import type { OrderMemory, RememberedOrder } from './types';

function memoryOf(initial: RememberedOrder) {
  const writes: RememberedOrder[] = [];
  let stored = initial;
  const memory: OrderMemory = {
    read: () => stored,
    write: (order) => {
      writes.push(order);
      stored = order;
    },
  };
  return { memory, writes, store: (order: RememberedOrder) => (stored = order) };
}

const byTitle: RememberedOrder = { sortBy: 'title', sortDirection: 'asc', groupBy: 'none' };

describe('filter chips store', () => {
  it('starts from the order memory and writes order changes back', () => {
    const { memory, writes } = memoryOf(byTitle);
    const chips = createFilterChipsStore({ orderMemory: memory });
    expect(chips.getState().sortBy).toBe('title');
    chips.setSortPair({ sortBy: 'updated_at', sortDirection: 'desc' });
    chips.setGroupBy('week');
    expect(writes).toEqual([
      { sortBy: 'updated_at', sortDirection: 'desc', groupBy: 'none' },
      { sortBy: 'updated_at', sortDirection: 'desc', groupBy: 'week' },
    ]);
  });

  it('keeps the memory out of nav places and attached filters, and adopts it on return', () => {
    const { memory, writes, store } = memoryOf(byTitle);
    const chips = createFilterChipsStore({ orderMemory: memory });
    chips.setInNavPlace(true);
    chips.setGroupBy('day');
    expect(writes).toEqual([]);
    store({ sortBy: 'created_at', sortDirection: 'asc', groupBy: 'month' });
    chips.setInNavPlace(false);
    expect(chips.getState()).toMatchObject({ sortBy: 'created_at', sortDirection: 'asc', groupBy: 'month' });
    chips.applyFilter({ filterId: 'f1', groupBy: 'week' });
    chips.setSortBy('title');
    expect(writes).toEqual([]);
  });

  it('de-duplicates ids, toggles them in order, and keeps one colour in single mode', () => {
    const chips = createFilterChipsStore();
    chips.setTagIds(['a', 'b', 'a']);
    chips.toggleTag('c');
    chips.toggleTag('a');
    expect(chips.getState().tagIds).toEqual(['b', 'c']);
    chips.toggleColor('sky');
    chips.toggleColor('moss');
    chips.setColorMatch('single');
    expect(chips.getState().colorKeys).toEqual(['sky']);
  });

  it('clears the preset with a custom range', () => {
    const chips = createFilterChipsStore();
    chips.setDateRangePreset('today', { from: 1, to: 2 });
    chips.setDateRange({ from: 3, to: 4 });
    expect(chips.getState()).toMatchObject({ dateRangePreset: null, dateRange: { from: 3, to: 4 } });
  });

  it('marks an attached filter changed after an edit and clean after committing', () => {
    const chips = createFilterChipsStore();
    chips.applyFilter({ filterId: 'f1', scope: 'notes', tagIds: ['t1', 't1'] });
    expect(chips.getState().tagIds).toEqual(['t1']);
    expect(conditionsChanged(chips.getState())).toBe(false);
    chips.toggleColor('sky');
    expect(conditionsChanged(chips.getState())).toBe(true);
    const saved = { ...chips.getState().attachedConditions!, colorKeys: ['sky'] };
    chips.commitAttachedConditions(saved);
    expect(conditionsChanged(chips.getState())).toBe(false);
  });

  it('resets conditions: back to the memory order when attached, keeping the chosen order otherwise', () => {
    const { memory } = memoryOf(byTitle);
    const chips = createFilterChipsStore({ orderMemory: memory });
    chips.setQueryText('plan');
    chips.setSortPair({ sortBy: 'created_at', sortDirection: 'asc' });
    chips.resetConditions();
    expect(chips.getState()).toMatchObject({ queryText: '', sortBy: 'created_at' });
    chips.applyFilter({ filterId: 'f1', sortBy: 'updated_at', sortDirection: 'desc' });
    chips.resetConditions();
    expect(chips.getState()).toMatchObject({ attachedFilterId: null, sortBy: 'created_at', sortDirection: 'asc' });
  });
});

describe('derived chip values', () => {
  const base = createFilterChipsStore().getState();
  it.each([
    ['nothing', {}, false, false, false],
    ['blank query', { queryText: '  ' }, false, false, false],
    ['a query', { queryText: 'x' }, true, true, false],
    ['a tag', { tagIds: ['t'] }, true, true, true],
    ['a colour', { colorKeys: ['sky'] }, true, true, true],
    ['a tag and a colour', { tagIds: ['t'], colorKeys: ['sky'] }, true, true, false],
    ['a date field without a range', { dateField: 'created_at' }, false, false, false],
    ['a date range', { dateField: 'created_at', dateRange: { from: 1, to: 2 } }, true, true, false],
    ['grouping only', { groupBy: 'day' }, false, true, false],
    ['an explicit sort only', { sortBy: 'title', sortDirection: 'asc' }, false, true, false],
    ['automatic sort with direction', { sortBy: 'auto', sortDirection: 'asc' }, false, false, false],
    ['an attached filter', { attachedFilterId: 'f' }, false, false, true],
  ] as const)('%s', (_name, patch, active, saveable, sidebar) => {
    const c = { ...base, ...patch };
    expect(hasActiveConditions(c)).toBe(active);
    expect(canSaveAsFilter(c)).toBe(saveable);
    expect(isSidebarSelection(c)).toBe(sidebar);
  });
});

describe('the chips as search conditions', () => {
  const base = createFilterChipsStore().getState();
  const none = {
    tagIds: [],
    tagMatch: 'any',
    colorKeys: [],
    colorMatch: 'any',
    dateField: undefined,
    dateRangeFrom: null,
    dateRangeTo: null,
  };
  it.each([
    ['nothing', {}, none],
    ['tags, all of them', { tagIds: ['a', 'b'], tagMatch: 'all' }, { ...none, tagIds: ['a', 'b'], tagMatch: 'all' }],
    ['one colour', { colorKeys: ['sky'], colorMatch: 'single' }, { ...none, colorKeys: ['sky'], colorMatch: 'single' }],
    ['a date field without a range', { dateField: 'created_at' }, { ...none, dateField: 'created_at' }],
    [
      'a date range',
      { dateField: 'updated_at', dateRange: { from: 10, to: 20 }, dateRangePreset: 'this_week' },
      { ...none, dateField: 'updated_at', dateRangeFrom: 10, dateRangeTo: 20 },
    ],
    [
      'the text, its modes, the archive and the order are no list condition',
      { queryText: 'x', exactMatch: true, titleOnly: true, includeArchive: true, sortBy: 'title', sortDirection: 'asc', groupBy: 'day' },
      none,
    ],
  ] as const)('%s', (_name, patch, expected) => {
    expect(chipConditionsOf({ ...base, ...patch })).toEqual(expected);
  });

  it.each([
    ['nothing', {}, { titleOnly: false, includeArchive: false }],
    ['titles only, the archive included', { titleOnly: true, includeArchive: true }, { titleOnly: true, includeArchive: true }],
    ['the exact match goes beside them', { exactMatch: true }, { titleOnly: false, includeArchive: false }],
  ] as const)('the notes search: %s', (_name, patch, modes) => {
    const chips = { ...base, ...patch, tagIds: ['a'] };
    expect(notesSearchConditionsOf(chips)).toEqual({ ...chipConditionsOf(chips), ...modes });
  });
});
