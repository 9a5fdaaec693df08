// Snap points of a scrolling zone: the start of each panel and the end of the scroll range.

import type { ZoneSnapInput } from '../types';
import { ZONE_GAP } from './constants';

/** The largest scroll offset of the zone. */
function lastOffset({ viewportSize, tracks, trailingSpacerPx }: ZoneSnapInput): number {
  const content = tracks.reduce((a, b) => a + b, 0) + ZONE_GAP * (tracks.length - 1) + trailingSpacerPx;
  return Math.max(0, content - viewportSize);
}

/** Each panel's start along the zone. */
export function zonePanelStarts(tracks: readonly number[]): number[] {
  const starts: number[] = [];
  let start = 0;
  for (const track of tracks) {
    starts.push(start);
    start += track + ZONE_GAP;
  }
  return starts;
}

export function zoneSnapPoints(input: ZoneSnapInput): number[] {
  if (input.tracks.length === 0 || !(input.viewportSize > 0)) return [];
  const last = lastOffset(input);
  const points = new Set<number>([last]);
  for (const start of zonePanelStarts(input.tracks)) points.add(Math.min(start, last));
  return [...points].sort((a, b) => a - b);
}

/**
 * Where the zone rests to bring the panel `index` into view: at the panel's start when the scroll
 * reaches it. Beyond the scroll's end the zone rests on the last panel start it reaches, as its
 * snapping to the panels' starts asks, when at least half of the panel shows from there (the
 * scroll's end would cut the panel before it at its left, title and buttons off screen, and start
 * none at the zone's edge); else at the scroll's end. Null without the panel or a viewport.
 */
export function restingOffset(input: ZoneSnapInput, index: number): number | null {
  const track = input.tracks[index];
  if (track === undefined || !(input.viewportSize > 0)) return null;
  const last = lastOffset(input);
  const starts = zonePanelStarts(input.tracks);
  const start = starts[index]!;
  if (start <= last) return start;
  const reached = Math.max(...starts.filter((s) => s <= last));
  return start - reached + track / 2 <= input.viewportSize ? reached : last;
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
