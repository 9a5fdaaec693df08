import { describe, expect, it } from 'vitest';
import { dropSide, pinnedDropNeighbours } from './pinnedDrop';

const order = ['a', 'b', 'c', 'd'];

describe('pinned drop', () => {
  it.each([
    ['a', 'c', { beforeId: 'c', afterId: 'd' }, 'after'],
    ['d', 'a', { beforeId: null, afterId: 'a' }, 'before'],
    ['a', 'd', { beforeId: 'd', afterId: null }, 'after'],
    ['c', 'b', { beforeId: 'a', afterId: 'b' }, 'before'],
    ['b', 'b', null, null],
    ['x', 'b', null, null],
  ] as const)('%s over %s', (active, over, neighbours, side) => {
    expect(pinnedDropNeighbours(order, active, over)).toEqual(neighbours);
    expect(dropSide(order, active, over)).toBe(side);
  });
});
