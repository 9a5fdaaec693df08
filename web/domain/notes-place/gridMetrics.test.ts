import { describe, expect, it } from 'vitest';
import { gridTracks } from './gridMetrics';

describe('grid tracks', () => {
  it.each([
    // 700 px: two cards of 342 px on flexible tracks.
    [700, 2, 342, 'repeat(2, minmax(0, 1fr))'],
    // 1200 px: three cards would be 389 px wide, more than 350: fixed tracks.
    [1200, 3, 389.33, 'repeat(3, minmax(0, 350px))'],
    [300, 1, 300, 'repeat(1, minmax(0, 1fr))'],
    [400, 1, 400, 'repeat(1, minmax(0, 350px))'],
    [0, 1, 0, 'repeat(1, minmax(0, 1fr))'],
  ])('%i px wide: %i columns', (width, columns, cardWidth, template) => {
    const tracks = gridTracks(width);
    expect(tracks.columns).toBe(columns);
    expect(tracks.cardWidth).toBeCloseTo(cardWidth, 1);
    expect(tracks.template).toBe(template);
  });
});
