import { describe, expect, it } from 'vitest';
import {
  activate,
  afterListChange,
  deselectAll,
  enterWith,
  menuTargetIds,
  NO_SELECTION,
  selectAll,
  selectedCount,
  stillListed,
  toggleRange,
  type ActivateOptions,
  type SelectionState,
} from './multiselect';

const ORDER = ['p1', 'p2', 'a', 'b', 'c', 'd'];
const state = (selected: string[], anchor: string | null, mode = true): SelectionState => ({ mode, selected: new Set(selected), anchor });
const ids = (s: SelectionState | 'plain') => (s === 'plain' ? 'plain' : [...s.selected].sort());
const notesPlace: ActivateOptions = { rangeMode: 'add', ctrlFirst: false, bucketOf: (id) => (ORDER.includes(id) ? ORDER : null) };

describe('activate (the notes place: add ranges, Ctrl not first)', () => {
  it.each([
    ['plain click outside selection opens', state([], null, false), 'a', {}, 'plain', null],
    ['Shift+click outside selection opens', state([], null, false), 'a', { shift: true }, 'plain', null],
    ['Ctrl+click starts a selection', state([], null, false), 'b', { primary: true }, ['b'], 'b'],
    ['click in selection mode toggles on', state(['a'], 'a'), 'c', {}, ['a', 'c'], 'c'],
    ['click in selection mode toggles off', state(['a', 'c'], 'c'), 'a', {}, ['c'], 'a'],
    ['Shift adds the range in display order (pinned first)', state(['c'], 'c'), 'p2', { shift: true }, ['a', 'b', 'c', 'p2'], 'p2'],
    ['Shift range keeps earlier picks', state(['d', 'a'], 'a'), 'b', { shift: true }, ['a', 'b', 'd'], 'b'],
    ['Ctrl+Shift is a range here', state(['a'], 'a'), 'c', { primary: true, shift: true }, ['a', 'b', 'c'], 'c'],
    ['Shift without an anchor toggles', state(['a'], null), 'c', { shift: true }, ['a', 'c'], 'c'],
    ['Shift on an id outside the bucket toggles', state(['a'], 'a'), 'zz', { shift: true }, ['a', 'zz'], 'zz'],
  ] as const)('%s', (_name, before, id, mods, expected, anchor) => {
    const next = activate(before, id, { primary: false, shift: false, ...mods }, notesPlace);
    expect(ids(next)).toEqual(expected);
    if (next !== 'plain') expect(next.anchor).toBe(anchor);
  });

  it('with Ctrl first and replace ranges (the trashed tasks)', () => {
    const options: ActivateOptions = { rangeMode: 'replace', ctrlFirst: true, bucketOf: () => ORDER };
    expect(ids(activate(state(['a'], 'a'), 'c', { primary: true, shift: true }, options))).toEqual(['a', 'c']);
    expect(ids(activate(state(['d'], 'a'), 'c', { primary: false, shift: true }, options))).toEqual(['a', 'b', 'c']);
    expect(ids(activate(NO_SELECTION, 'c', { primary: true, shift: false }, options))).toEqual(['c']);
  });
});

it('a range upward from the anchor is the same range', () => {
  expect(ids(toggleRange(state([], 'd'), 'b', ORDER, 'add'))).toEqual(['b', 'c', 'd']);
});

it('selectAll selects every id, and clears when all are selected', () => {
  const some = selectAll(state(['a'], 'a'), ORDER);
  expect(ids(some)).toEqual([...ORDER].sort());
  const cleared = selectAll(some, ORDER);
  expect([cleared.selected.size, cleared.anchor, cleared.mode]).toEqual([0, null, true]);
  expect(deselectAll(enterWith(NO_SELECTION, 'a'))).toEqual({ mode: true, selected: new Set(), anchor: null });
});

it('a held action acts only on the ids still listed', () => {
  expect(stillListed(['a', 'b', 'c'], ['c', 'a', 'x'])).toEqual(['a', 'c']);
  expect(stillListed(['a'], [])).toEqual([]);
});

describe('a list whose later pages are still arriving', () => {
  const FIRST = ['p1', 'p2', 'a'];
  const WHOLE = [...FIRST, 'b', 'c', 'd'];
  const all = selectAll(state(['a'], 'a'), FIRST, true);

  it('select all means the notes still to come too, and clears only once those are selected', () => {
    expect([ids(all), all.withArriving]).toEqual([[...FIRST].sort(), true]);
    expect(selectedCount(all, FIRST.length, true, FIRST.length, 1000)).toBe(1000);
    const cleared = selectAll(all, FIRST, true);
    expect([cleared.selected.size, cleared.withArriving]).toEqual([0, undefined]);
    expect(selectAll(state(FIRST, 'a'), FIRST, true).withArriving).toBe(true);
    expect(selectedCount(state(['a'], 'a'), 1, true, FIRST.length, 1000)).toBe(1);
  });

  it.each([
    ['pages arriving keep a selection of some', state(['a'], 'a'), FIRST, true, WHOLE, ['a']],
    ['pages arriving join a select all', all, FIRST, true, WHOLE, [...WHOLE].sort()],
    ['a note gone while arriving ends it', all, FIRST, true, ['p1', 'a', 'b'], 'ended'],
    ['notes added to a whole list end it', state(['a'], 'a'), FIRST, false, WHOLE, 'ended'],
    ['notes gone from a whole list end it', state(['a'], 'a'), WHOLE, false, FIRST, 'ended'],
  ] as const)('%s', (_name, before, listed, arriving, after, expected) => {
    const next = afterListChange(before, listed, arriving, after);
    expect(next.mode ? ids(next) : 'ended').toEqual(expected);
  });
});

describe('menuTargetIds (what a row menu acts on)', () => {
  it.each<[string, boolean, string[], string, string[]]>([
    ['the pressed row in the selection: the whole selection', true, ['a', 'c', 'b'], 'c', ['a', 'c', 'b']],
    ['the pressed row outside the selection: the row alone', true, ['a', 'c'], 'b', ['b']],
    ['a selection of the pressed row alone', true, ['b'], 'b', ['b']],
    ['an empty selection', true, [], 'b', ['b']],
    ['out of selection mode: the row alone, whatever is left selected', false, ['a', 'b'], 'b', ['b']],
  ])('%s', (_name, mode, selected, pressed, expected) => {
    expect(menuTargetIds(pressed, mode, new Set(selected))).toEqual(expected);
  });
});
