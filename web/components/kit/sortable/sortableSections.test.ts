// Manual order in sections: where a dropped item lands, the drop bar's side, the move up and down
// neighbours, and when dragging is offered.

import { describe, expect, it } from 'vitest';
import {
  dropIndicator,
  manualOrderActive,
  manualOrderActiveForQuery,
  moveUpDownFor,
  sectionMove,
  sortableSectionsFor,
} from './sortableSections';

const SECTIONS = [
  ['a', 'b', 'c', 'd'],
  ['x', 'y'],
];

describe('drop in sections', () => {
  it.each([
    { name: 'down onto the last', active: 'a', over: 'd', want: { id: 'a', beforeId: 'd', afterId: null } },
    { name: 'up onto the first', active: 'd', over: 'a', want: { id: 'd', beforeId: null, afterId: 'a' } },
    { name: 'one step down', active: 'b', over: 'c', want: { id: 'b', beforeId: 'c', afterId: 'd' } },
    { name: 'one step up', active: 'c', over: 'b', want: { id: 'c', beforeId: 'a', afterId: 'b' } },
    { name: 'within the second section', active: 'y', over: 'x', want: { id: 'y', beforeId: null, afterId: 'x' } },
    { name: 'onto itself', active: 'b', over: 'b', want: null },
    { name: 'no target', active: 'b', over: null, want: null },
    { name: 'across sections', active: 'a', over: 'x', want: null },
  ])('$name', ({ active, over, want }) => {
    expect(sectionMove(SECTIONS, active, over)).toEqual(want);
  });

  it.each([
    { active: 'a', over: 'c', id: 'c', want: 'after' },
    { active: 'c', over: 'a', id: 'a', want: 'before' },
    { active: 'a', over: 'c', id: 'b', want: null },
    { active: 'a', over: 'a', id: 'a', want: null },
    { active: null, over: 'c', id: 'c', want: null },
    { active: 'a', over: 'x', id: 'x', want: null },
  ])('bar of $id while $active is over $over: $want', ({ active, over, id, want }) => {
    expect(dropIndicator(SECTIONS, active, over, id)).toBe(want);
  });
});

describe('manual order offered', () => {
  it.each([
    { available: true, search: '', selecting: false, want: true },
    { available: true, search: '   ', selecting: false, want: true },
    { available: true, search: 'wo', selecting: false, want: false },
    { available: true, search: '', selecting: true, want: false },
    { available: false, search: '', selecting: false, want: false },
  ])('available $available, search "$search", selecting $selecting: $want', ({ available, search, selecting, want }) => {
    expect(manualOrderActiveForQuery(available, search, selecting)).toBe(want);
    expect(sortableSectionsFor(want, ['a'])).toEqual(want ? [['a']] : []);
  });

  it('selection turns it off', () => {
    expect(manualOrderActive(true, true)).toBe(false);
  });

  it.each([
    { id: 'a', want: { up: null, down: { beforeId: 'b', afterId: 'c' } } },
    { id: 'b', want: { up: { beforeId: null, afterId: 'a' }, down: { beforeId: 'c', afterId: null } } },
    { id: 'c', want: { up: { beforeId: 'a', afterId: 'b' }, down: null } },
    { id: 'z', want: null },
  ])('move up and down of $id', ({ id, want }) => {
    expect(moveUpDownFor(['a', 'b', 'c'], id)).toEqual(want);
  });
});
