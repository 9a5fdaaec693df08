import { describe, expect, it } from 'vitest';
import { distributeTracks } from './distributeTracks';
import { gridCardWidth, gridColumnCount, gridContentWidth, gridNaturalWidth } from './grid';

const third = 1 / 3;

describe('distributeTracks', () => {
  it.each([
    { length: 1000, fractions: [third, third, third], min: 320, tracks: [333, 333, 334], total: 1000 },
    { length: 566, fractions: [third, third, third], min: 320, tracks: [320, 320, 320], total: 960 },
    { length: 1000, fractions: [0.5, 0.5], min: 0, tracks: [500, 500], total: 1000 },
    { length: 10, fractions: [0.25, 0.25, 0.25, 0.25], min: 0, tracks: [2, 2, 3, 3], total: 10 },
    { length: 101, fractions: [0.705, 0.295], min: 0, tracks: [71, 30], total: 101 },
    { length: 0, fractions: [1], min: 320, tracks: [320], total: 320 },
    { length: 700, fractions: [0.9, 0.1], min: 320, tracks: [630, 320], total: 950 },
    { length: 500, fractions: [], min: 320, tracks: [], total: 0 },
  ])('$length over $fractions (min $min)', ({ length, fractions, min, tracks, total }) => {
    expect(distributeTracks(length, fractions, min)).toEqual({ tracks, total });
  });

  it('cycles when the shortfall exceeds the number of tracks', () => {
    // Fractions summing below one leave more pixels than tracks.
    expect(distributeTracks(100, [0.2, 0.2], 0)).toEqual({ tracks: [50, 50], total: 100 });
  });
});

describe('the card grid metrics', () => {
  it.each([
    { width: 700, columns: 2, card: 342 },
    { width: 0, columns: 1, card: 0 },
    { width: -5, columns: 1, card: -5 },
    { width: 340, columns: 1, card: 340 },
    { width: 1000, columns: 2, card: 492 },
    { width: 1052, columns: 3, card: (1052 - 32) / 3 },
  ])('width $width has $columns columns', ({ width, columns, card }) => {
    expect(gridColumnCount(width)).toBe(columns);
    expect(gridCardWidth(width, columns)).toBeCloseTo(card);
  });

  it('fills at most 350 px per card', () => {
    expect(gridContentWidth(780)).toBe(716);
    expect(gridContentWidth(0)).toBe(0);
    expect(gridNaturalWidth(828)).toBe(764);
    expect(gridNaturalWidth(20)).toBe(48);
  });
});
