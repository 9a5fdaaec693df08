import { describe, expect, it } from 'vitest';
import { nearestSnapPoint, nextSnapPoint, restingOffset, trailingSpacerWidth, zoneSnapPoints } from './snapPoints';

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

describe('restingOffset', () => {
  it.each([
    { name: 'a panel whose start the scroll reaches: its start', viewport: 500, tracks: [320, 320, 320], spacer: 0, index: 1, at: 332 },
    { name: 'the first panel: the zone start', viewport: 606, tracks: [320, 320], spacer: 0, index: 0, at: 0 },
    {
      name: 'two panels in a zone narrower than both, the second: the first one whole',
      viewport: 606,
      tracks: [320, 320],
      spacer: 0,
      index: 1,
      at: 0,
    },
    {
      name: 'the last of three, half of it in view from the last start reached',
      viewport: 500,
      tracks: [320, 320, 320],
      spacer: 0,
      index: 2,
      at: 332,
    },
    {
      name: 'the last panel, under half of it in view from any start: the scroll end',
      viewport: 700,
      tracks: [320, 320, 320],
      spacer: 0,
      index: 2,
      at: 284,
    },
    { name: 'a trailing spacer lets it reach its start', viewport: 500, tracks: [320, 320, 320], spacer: 180, index: 2, at: 664 },
    { name: 'everything fits: the zone start', viewport: 1000, tracks: [320, 320], spacer: 0, index: 1, at: 0 },
    { name: 'no such panel', viewport: 500, tracks: [320], spacer: 0, index: 1, at: null },
    { name: 'no viewport', viewport: 0, tracks: [320], spacer: 0, index: 0, at: null },
  ])('$name', ({ viewport, tracks, spacer, index, at }) => {
    expect(restingOffset({ viewportSize: viewport, tracks, trailingSpacerPx: spacer }, index)).toBe(at);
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
