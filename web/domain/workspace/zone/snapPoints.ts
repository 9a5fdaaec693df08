// Snap points of a scrolling zone: the start of each panel and the end of the scroll range.

import type { ZoneSnapInput } from '../types';
import { ZONE_GAP } from './constants';

export function zoneSnapPoints(input: ZoneSnapInput): number[] {
  const { viewportSize, tracks, trailingSpacerPx } = input;
  if (tracks.length === 0 || !(viewportSize > 0)) return [];
  const content = tracks.reduce((a, b) => a + b, 0) + ZONE_GAP * (tracks.length - 1) + trailingSpacerPx;
  const last = Math.max(0, content - viewportSize);
  const points = new Set<number>([last]);
  let start = 0;
  for (const track of tracks) {
    points.add(Math.min(start, last));
    start += track + ZONE_GAP;
  }
  return [...points].sort((a, b) => a - b);
}

/** The nearest point more than 1 px beyond the offset in the direction (+1 forward, -1 back), or null. */
export function nextSnapPoint(points: readonly number[], scrollOffset: number, direction: -1 | 1): number | null {
  let best: number | null = null;
  for (const point of points) {
    const ahead = (point - scrollOffset) * direction;
    if (ahead <= 1) continue;
    if (best === null || ahead < (best - scrollOffset) * direction) best = point;
  }
  return best;
}

/** The point closest to the offset, the smaller one on a tie; null without points. */
export function nearestSnapPoint(points: readonly number[], scrollOffset: number): number | null {
  let best: number | null = null;
  for (const point of points) {
    if (best === null) {
      best = point;
      continue;
    }
    const d = Math.abs(point - scrollOffset);
    const bestD = Math.abs(best - scrollOffset);
    if (d < bestD || (d === bestD && point < best)) best = point;
  }
  return best;
}

/** Space after the last panel so that it can scroll to the zone's start (Android, scroll mode). */
export function trailingSpacerWidth(viewportSize: number, lastTrack: number, enabled: boolean): number {
  return enabled ? Math.max(0, viewportSize - lastTrack) : 0;
}
