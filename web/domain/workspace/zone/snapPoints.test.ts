import { describe, expect, it } from 'vitest';
import { nearestSnapPoint, nextSnapPoint, trailingSpacerWidth, zoneSnapPoints } from './snapPoints';

describe('zoneSnapPoints', () => {
  it.each([
    { name: 'panel starts and the end', viewport: 500, tracks: [320, 320, 320], spacer: 0, points: [0, 332, 484] },
    {
      name: 'a trailing spacer lets the last panel reach the start',
      viewport: 500,
      tracks: [320, 320, 320],
      spacer: 180,
      points: [0, 332, 664],
    },
    { name: 'everything fits', viewport: 1000, tracks: [320, 320], spacer: 0, points: [0] },
    { name: 'no tracks', viewport: 500, tracks: [], spacer: 0, points: [] },
    { name: 'no viewport', viewport: 0, tracks: [320], spacer: 0, points: [] },
  ])('$name', ({ viewport, tracks, spacer, points }) => {
    expect(zoneSnapPoints({ viewportSize: viewport, tracks, trailingSpacerPx: spacer })).toEqual(points);
  });
});

describe('next and nearest snap point', () => {
  const points = [0, 332, 484];
  it.each([
    { offset: 0, direction: 1 as const, next: 332 },
    { offset: 331.5, direction: 1 as const, next: 484 },
    { offset: 330, direction: 1 as const, next: 332 },
    { offset: 484, direction: 1 as const, next: null },
    { offset: 400, direction: -1 as const, next: 332 },
    { offset: 0.5, direction: -1 as const, next: null },
  ])('from $offset in $direction', ({ offset, direction, next }) => {
    expect(nextSnapPoint(points, offset, direction)).toBe(next);
  });

  it.each([
    { offset: 100, nearest: 0 },
    { offset: 166, nearest: 0 },
    { offset: 167, nearest: 332 },
    { offset: 408, nearest: 332 },
    { offset: 900, nearest: 484 },
  ])('nearest to $offset', ({ offset, nearest }) => {
    expect(nearestSnapPoint(points, offset)).toBe(nearest);
  });

  it('has no nearest point without points', () => {
    expect(nearestSnapPoint([], 3)).toBeNull();
  });

  it('sizes the trailing spacer', () => {
    expect(trailingSpacerWidth(500, 320, true)).toBe(180);
    expect(trailingSpacerWidth(300, 320, true)).toBe(0);
    expect(trailingSpacerWidth(500, 320, false)).toBe(0);
  });
});
