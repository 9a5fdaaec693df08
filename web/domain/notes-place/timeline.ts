// The timeline strip above a grouped list: how many period segments fit, which periods they show
// for a page offset, whether it can page, and where a click on a segment scrolls to.

import { periodKeyBefore, periodStart, type Granularity, type WeekStart } from './periods';

const SEGMENT_STEP_PX = 46;
const SEGMENT_GAP_PX = 6;

export function timelineSegmentCount(width: number): number {
  return Math.max(1, Math.floor((width + SEGMENT_GAP_PX) / SEGMENT_STEP_PX));
}

/** The period keys of now minus (offset + i) units for i = 0 .. count - 1, oldest first. */
export function timelineSegments(now: number, granularity: Granularity, weekStart: WeekStart, count: number, offset: number): string[] {
  const keys: string[] = [];
  for (let i = count - 1; i >= 0; i -= 1) keys.push(periodKeyBefore(now, granularity, weekStart, offset + i));
  return keys;
}

/** Earlier pages exist while some period with notes is older than the oldest segment. */
export function canPageEarlier(periodKeysWithNotes: Iterable<string>, segments: readonly string[]): boolean {
  const oldest = segments[0];
  if (oldest === undefined) return false;
  for (const key of periodKeysWithNotes) if (key < oldest) return true;
  return false;
}

/** The header to scroll to: the period itself, else the closest in time (the earlier one on a tie). */
export function closestPeriodKey(
  target: string,
  headerKeys: readonly string[],
  granularity: Granularity,
  weekStart: WeekStart,
): string | null {
  if (headerKeys.includes(target)) return target;
  const at = periodStart(target, granularity, weekStart).valueOf();
  let best: string | null = null;
  let bestDistance = Number.POSITIVE_INFINITY;
  let bestStart = 0;
  for (const key of headerKeys) {
    const start = periodStart(key, granularity, weekStart).valueOf();
    const distance = Math.abs(start - at);
    if (distance < bestDistance || (distance === bestDistance && start < bestStart)) {
      best = key;
      bestDistance = distance;
      bestStart = start;
    }
  }
  return best;
}
