import { describe, expect, it } from 'vitest';
import { forEachInSlices } from './idleSlice';

describe('forEachInSlices', () => {
  it.each([
    ['a list shorter than a look at the clock', 1000, 0],
    ['a long list on a clock that moves 5 ms a look: a pause every other look', 10 * 1024, 5],
  ])('visits every item in order: %s', async (_name, length, pauses) => {
    let now = 0;
    let paused = 0;
    const seen: number[] = [];
    const items = Array.from({ length }, (_, i) => i);
    await forEachInSlices(items, (item) => seen.push(item), {
      now: () => (now += 5),
      pause: () => {
        paused += 1;
        return Promise.resolve();
      },
    });
    expect(seen).toEqual(items);
    expect(paused).toBe(pauses);
  });
});
