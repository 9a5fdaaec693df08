// Splitting a length into panel tracks by fractions, with a smallest track.

import type { TrackDistribution } from '../types';

/**
 * Each track is max(floor(L x f), minimum). A shortfall below L is handed out one pixel at a time
 * over the tracks with the largest fractional parts first (ties: the higher index first), cycling;
 * the total is then L. Otherwise the total is the sum (above L when minimums pushed it up).
 */
export function distributeTracks(length: number, fractions: readonly number[], minimum: number): TrackDistribution {
  if (fractions.length === 0) return { tracks: [], total: 0 };
  const exact = fractions.map((f) => length * f);
  const tracks = exact.map((value) => Math.max(Math.floor(value), minimum));
  const sum = tracks.reduce((a, b) => a + b, 0);
  if (sum >= length) return { tracks, total: sum };
  const order = exact
    .map((value, index) => ({ index, remainder: value - Math.floor(value) }))
    .sort((a, b) => b.remainder - a.remainder || b.index - a.index)
    .map(({ index }) => index);
  let shortfall = length - sum;
  for (let step = 0; shortfall > 0; step += 1, shortfall -= 1) {
    const index = order[step % order.length] ?? 0;
    tracks[index] = (tracks[index] ?? 0) + 1;
  }
  return { tracks, total: tracks.reduce((a, b) => a + b, 0) };
}
