// The strip's scrolling rules: when it overflows, which pill must be brought into view after a
// change, how far an arrow scrolls, and where the strip stays after a pill is closed from it.

/** A strip overflows when its content is more than 1 px wider than its box. */
const OVERFLOW_SLACK_PX = 1;
/** The gap between neighbouring pills. */
const PILL_GAP_PX = 4;
/** The strip's padding at either end. */
export const STRIP_PADDING_PX = 10;

export interface StripMetrics {
  readonly scrollLeft: number;
  readonly scrollWidth: number;
  readonly clientWidth: number;
}

export interface StripOverflow {
  readonly overflowing: boolean;
  /** Pills are hidden beyond the left end (the left arrow can scroll). */
  readonly hiddenLeft: boolean;
  readonly hiddenRight: boolean;
}

export function stripOverflow({ scrollLeft, scrollWidth, clientWidth }: StripMetrics): StripOverflow {
  const overflowing = scrollWidth - clientWidth > OVERFLOW_SLACK_PX;
  if (!overflowing) return { overflowing, hiddenLeft: false, hiddenRight: false };
  return {
    overflowing,
    hiddenLeft: scrollLeft > OVERFLOW_SLACK_PX,
    hiddenRight: scrollWidth - clientWidth - scrollLeft > OVERFLOW_SLACK_PX,
  };
}

/** How far one arrow press scrolls: the first pill's width, or the rest of the view when larger. */
export function arrowStep(clientWidth: number, firstPillWidth: number): number {
  return Math.max(firstPillWidth, clientWidth - firstPillWidth);
}

export interface PillTargetInput {
  readonly previousKeys: readonly string[];
  readonly keys: readonly string[];
  readonly previousActive: string | null;
  readonly active: string | null;
  readonly previousTarget: string | null;
}

/**
 * The pill to keep in view after the tabs, the active tab or the overflow changed: nothing when a
 * tab went away; the added tab (or the active one, when the added tab is the active tab) when one
 * came; else the active tab when it changed, else the previous target.
 */
export function pillToReveal({ previousKeys, keys, previousActive, active, previousTarget }: PillTargetInput): string | null {
  const before = new Set(previousKeys);
  const now = new Set(keys);
  if (previousKeys.some((key) => !now.has(key))) return null;
  const added = keys.find((key) => !before.has(key));
  if (added !== undefined) return added === active ? active : added;
  if (active !== previousActive) return active;
  return previousTarget;
}

/** The scroll offset that puts a pill at the strip's left edge, or null when the pill is in view. */
export function revealOffset(pillLeft: number, pillWidth: number, scrollLeft: number, clientWidth: number): number | null {
  const inView = pillLeft >= scrollLeft - OVERFLOW_SLACK_PX && pillLeft + pillWidth <= scrollLeft + clientWidth + OVERFLOW_SLACK_PX;
  return inView ? null : pillLeft;
}

export interface ClosedPill {
  /** The pill's offset within the strip's content and its width, taken before it closed. */
  readonly left: number;
  readonly width: number;
  /** The strip's scroll offset when the pill was closed. */
  readonly scrollLeft: number;
}

/**
 * Where the strip scrolls once a pill closed from it is gone: back by the pill's width and gap so
 * that the pills next to the pointer stay in place, as long as the strip still overflows and the
 * closed pill was not wholly left of the view. Null: leave the offset alone.
 */
export function offsetAfterClose(closed: ClosedPill, after: StripMetrics): number | null {
  if (!stripOverflow(after).overflowing) return null;
  if (closed.left + closed.width <= closed.scrollLeft) return null;
  const maximum = Math.max(0, after.scrollWidth - after.clientWidth);
  return Math.min(Math.max(closed.scrollLeft - (closed.width + PILL_GAP_PX), 0), maximum);
}
