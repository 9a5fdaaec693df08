// The rules of the zone's scroll dots: which dots are filled, when the pointer counts as coarse,
// and what a click on a dot does.

import type { TouchTrackerState } from '../../feature/desktop';

export interface AxisSpan {
  /** Start and end along the layout axis, relative to the start of the zone's viewport. */
  readonly start: number;
  readonly end: number;
}

/** A dot is filled while its panel overlaps the viewport along the layout axis. */
export function filledDots(spans: readonly (AxisSpan | null)[], viewportSize: number): boolean[] {
  return spans.map((span) => span !== null && span.end > 0.5 && span.start < viewportSize - 0.5);
}

/** A mouse or pen this soon after a touch is the touch's own emulation. */
const RECENT_TOUCH_FOR_POINTER_MS = 2500;
/** A wheel this soon after a touch ended comes from the touch screen. */
const RECENT_TOUCH_FOR_WHEEL_MS = 250;
/** After a touch lifts the pointer counts as coarse again this much later. */
export const COARSE_AFTER_TOUCH_MS = 450;

export type PointerInput =
  | { readonly kind: 'pointer'; readonly phase: 'down' | 'move' | 'up' | 'cancel'; readonly pointerType: string }
  | { readonly kind: 'wheel' }
  | { readonly kind: 'touchend' };

/** "fine" at once, "coarse-soon" after COARSE_AFTER_TOUCH_MS, or null: the input changes nothing. */
export function coarsenessAfter(input: PointerInput, now: number, touch: TouchTrackerState): 'fine' | 'coarse-soon' | null {
  const since = (at: number | null) => (at === null ? Number.POSITIVE_INFINITY : now - at);
  if (input.kind === 'touchend') return 'coarse-soon';
  if (input.kind === 'wheel') {
    return touch.activeTouches === 0 && since(touch.lastTouchEndAt) >= RECENT_TOUCH_FOR_WHEEL_MS ? 'fine' : null;
  }
  if (input.pointerType === 'touch') return input.phase === 'up' || input.phase === 'cancel' ? 'coarse-soon' : null;
  if (input.pointerType !== 'mouse' && input.pointerType !== 'pen') return null;
  if (input.phase !== 'down' && input.phase !== 'move') return null;
  const recentTouch = touch.activeTouches > 0 || since(touch.lastTouchEndAt) < RECENT_TOUCH_FOR_POINTER_MS;
  return recentTouch ? null : 'fine';
}

/** A second click on the same dot within this long also makes its panel the active one. */
const DOT_DOUBLE_CLICK_MS = 400;

export interface DotClick {
  readonly index: number;
  readonly at: number;
}

/** Whether this click on a dot repeats the previous one closely enough to activate its panel. */
export function activatesGroup(previous: DotClick | null, click: DotClick): boolean {
  return previous !== null && previous.index === click.index && click.at - previous.at <= DOT_DOUBLE_CLICK_MS;
}
