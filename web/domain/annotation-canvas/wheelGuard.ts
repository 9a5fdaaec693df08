// Touchpads and touch screens also send wheel events, which would scroll or zoom the host while
// the user draws. The guard cancels those that a touch made during or right after a gesture.

import { WHEEL_GUARD_MS } from './types';

export interface TouchSnapshot {
  readonly activeTouches: number;
  readonly lastTouchStartAt: number | null;
  readonly lastTouchEndAt: number | null;
}

export interface GestureTiming {
  readonly running: boolean;
  /** When the last gesture ended, ms; null while none has. */
  readonly endedAt: number | null;
}

/**
 * A touch is down or the last one ended at most 250 ms ago, and either the gesture still runs or
 * the latest touch began no later than the gesture ended.
 */
export function wheelGuardHolds(now: number, touch: TouchSnapshot, gesture: GestureTiming): boolean {
  const touchRecent = touch.activeTouches > 0 || (touch.lastTouchEndAt !== null && now - touch.lastTouchEndAt <= WHEEL_GUARD_MS);
  if (!touchRecent) return false;
  if (gesture.running) return true;
  return touch.lastTouchStartAt !== null && gesture.endedAt !== null && touch.lastTouchStartAt <= gesture.endedAt;
}
