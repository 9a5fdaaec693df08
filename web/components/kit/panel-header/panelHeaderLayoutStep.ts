// How much of the panel header fits: step 0 shows every action; from step 1 the left actions fold
// into an overflow menu, from step 2 the segmented control keeps only two segments, and from step 3 the navigation action goes into the menu too. The
// thresholds are the reference header's widths corrected by how much wider or narrower this
// header's content is at each step. Whether a mark shows its words is decided apart, by the room
// the drawn row leaves it (`markWordsFit`).

export type HeaderStep = 0 | 1 | 2 | 3 | 4;

export interface HeaderShape {
  readonly leftActions: number;
  readonly moves: number;
  readonly navigation: number;
  readonly panelActions: number;
  /** Segment counts of the segmented control (full and truncated), or null without one. */
  readonly segments: { readonly full: number; readonly truncated: number } | null;
  /** A state mark is shown (`PanelHeader`'s `mark`): counted with its words up to step 1, as a button after. */
  readonly mark?: boolean;
}

export interface HeaderSizes {
  readonly button: number;
  readonly segment: number;
  readonly gap: number;
}

export const OWN_SIZES: HeaderSizes = { button: 32, segment: 34, gap: 4 };
/** The width a state mark with its words is given (its glyph alone takes a button's). */
export const MARK_WITH_WORDS = 124;
const REFERENCE_SIZES: HeaderSizes = { button: 30, segment: 26, gap: 6 };
const REFERENCE_SHAPE: HeaderShape = { leftActions: 3, moves: 2, navigation: 1, panelActions: 2, segments: { full: 4, truncated: 2 } };
/** The reference header's widths at steps 0 to 3. */
const BASE_THRESHOLDS = [470, 395 - 72, 325 - 72, 232] as const;

/** The header's content width at a step. */
export function headerContentWidth(shape: HeaderShape, step: HeaderStep, sizes: HeaderSizes): number {
  const c = step === 0 ? shape.leftActions : 1;
  const segmentCount = shape.segments === null ? 0 : step <= 1 ? shape.segments.full : shape.segments.truncated;
  const s = shape.segments === null ? 0 : segmentCount * sizes.segment + 8;
  const n = (step === 0 ? shape.moves : 0) + (step <= 2 ? shape.navigation : 0) + shape.panelActions;
  const items = c + 1 + (shape.segments === null ? 0 : 1) + (n > 0 ? 1 : 0) + n + (shape.mark === true ? 1 : 0);
  const mark = shape.mark !== true ? 0 : step <= 1 ? MARK_WITH_WORDS : sizes.button;
  return c * sizes.button + s + n * sizes.button + mark + (items - 1) * sizes.gap;
}

export function headerThresholds(shape: HeaderShape): number[] {
  return BASE_THRESHOLDS.map(
    (base, step) =>
      base +
      headerContentWidth(shape, step as HeaderStep, OWN_SIZES) -
      headerContentWidth(REFERENCE_SHAPE, step as HeaderStep, REFERENCE_SIZES),
  );
}

/** The first step whose threshold the width reaches, else 4. */
export function panelHeaderLayoutStep(width: number, shape: HeaderShape): HeaderStep {
  const thresholds = headerThresholds(shape);
  for (let step = 0; step < thresholds.length; step += 1) {
    if (width >= (thresholds[step] ?? Number.POSITIVE_INFINITY)) return step as HeaderStep;
  }
  return 4;
}

/** The widths a header row is drawn with, as measured: what decides whether a state mark shows its words. */
export interface DrawnHeaderRow {
  /** The header's inner width (0 before it is laid out). */
  readonly inner: number;
  /** The widths of the row's other items (the actions, the segments) as drawn at the header's step. */
  readonly parts: readonly number[];
  /** The gap between two items of the row. */
  readonly gap: number;
}

/**
 * Whether a state mark of width `markWidth` (glyph and words) fits beside the other items of the
 * row: the room left is the inner width less those items and the gaps between all of them, the
 * spacer and the mark included. An unmeasured header counts as having room.
 */
export function markWordsFit(row: DrawnHeaderRow, markWidth: number): boolean {
  if (row.inner <= 0) return true;
  const room = row.inner - row.parts.reduce((sum, width) => sum + width, 0) - (row.parts.length + 1) * row.gap;
  // Half a pixel for the rounding of fractional widths.
  return markWidth <= room + 0.5;
}

/** The most bulk actions a bulk bar ever shows inline. */
const BULK_BAR_MAX = 16;

/**
 * How many bulk actions fit inline in a header of width `width` that also shows the count of
 * `selected` items: the count label (30 px plus 9 px per digit), the close button and the paddings
 * are taken off, and each action takes 36 px. An unmeasured header (width 0 or less) shows them all.
 */
export function bulkBarCapacity(width: number, selected: number, actions: number): number {
  if (width <= 0) return Math.min(BULK_BAR_MAX, actions);
  const digits = String(Math.max(0, Math.trunc(selected))).length;
  const fit = Math.floor((width - (30 + 9 * digits) - 32 - 8 + 4) / 36);
  return Math.max(0, Math.min(BULK_BAR_MAX, actions, fit));
}

/** The bulk actions shown inline: all when they fit, else one slot fewer for the overflow menu. */
export function bulkBarInline(width: number, selected: number, actions: number): { readonly inline: number; readonly overflow: boolean } {
  const capacity = bulkBarCapacity(width, selected, actions);
  return capacity >= actions ? { inline: actions, overflow: false } : { inline: Math.max(0, capacity - 1), overflow: true };
}
