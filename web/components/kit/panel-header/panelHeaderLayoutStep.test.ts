import { describe, expect, it } from 'vitest';
import {
  bulkBarCapacity,
  bulkBarInline,
  headerContentWidth,
  headerThresholds,
  MARK_WITH_WORDS,
  markWordsFit,
  OWN_SIZES,
  panelHeaderLayoutStep,
  type HeaderShape,
} from './panelHeaderLayoutStep';

// A note panel in the main window with two groups: pin, archive, delete; two moves; open in window;
// new panel and close; no segmented control.
const shape: HeaderShape = { leftActions: 3, moves: 2, navigation: 1, panelActions: 2, segments: null };

describe('panel header layout', () => {
  it('measures the content as buttons, segments and gaps', () => {
    // c = 3, n = 5, items = 3 + 1 + 1 + 5 = 10: 3 * 32 + 5 * 32 + 9 * 4
    expect(headerContentWidth(shape, 0, OWN_SIZES)).toBe(292);
    // c = 1, n = 3, items = 1 + 1 + 1 + 3 = 6
    expect(headerContentWidth(shape, 1, OWN_SIZES)).toBe(148);
    expect(headerContentWidth({ ...shape, segments: { full: 4, truncated: 2 } }, 2, OWN_SIZES)).toBe(1 * 32 + 76 + 3 * 32 + 6 * 4);
  });

  it('corrects the reference thresholds by the difference in content width', () => {
    // Reference at step 0: c 3, seg 4*26+8, n 5, items 11 -> 90 + 112 + 150 + 60 = 412.
    expect(headerThresholds(shape)[0]).toBe(470 + 292 - 412);
  });

  it('counts a mark with its words up to step 1 and as a button after, so the header folds earlier while it shows', () => {
    const marked = { ...shape, mark: true };
    expect(headerContentWidth(marked, 0, OWN_SIZES)).toBe(292 + MARK_WITH_WORDS + 4);
    expect(headerContentWidth(marked, 1, OWN_SIZES)).toBe(148 + MARK_WITH_WORDS + 4);
    expect(headerContentWidth(marked, 2, OWN_SIZES)).toBe(headerContentWidth(shape, 2, OWN_SIZES) + 32 + 4);
    const [t0 = 0] = headerThresholds(shape);
    expect(panelHeaderLayoutStep(t0, shape)).toBe(0);
    expect(panelHeaderLayoutStep(t0, marked)).toBeGreaterThan(0);
    expect(panelHeaderLayoutStep(t0 + MARK_WITH_WORDS + 4, marked)).toBe(0);
  });

  it('takes the first step whose threshold the width reaches', () => {
    const [t0 = 0, t1 = 0, t2 = 0, t3 = 0] = headerThresholds(shape);
    expect(panelHeaderLayoutStep(t0, shape)).toBe(0);
    expect(panelHeaderLayoutStep(t0 - 1, shape)).toBe(t1 <= t0 - 1 ? 1 : 2);
    expect(panelHeaderLayoutStep(t2, shape)).toBeLessThanOrEqual(2);
    expect(panelHeaderLayoutStep(Math.min(t3, t2, t1, t0) - 1, shape)).toBe(4);
  });
});

describe("room for a mark's words", () => {
  // Two parts of 100 and 60 px and 4 px gaps: with the spacer and the mark, four items and three
  // gaps, so 400 - 160 - 12 = 228 px are left for the mark.
  it.each([
    { inner: 0, mark: 500, fits: true }, // not laid out yet
    { inner: 400, mark: 228, fits: true },
    { inner: 400, mark: 228.4, fits: true }, // rounding
    { inner: 400, mark: 229, fits: false },
    { inner: 200, mark: 28, fits: true }, // the glyph alone fits where the words do not
  ])('a header $inner px wide fits a mark $mark px wide: $fits', ({ inner, mark, fits }) => {
    expect(markWordsFit({ inner, parts: [100, 60], gap: 4 }, mark)).toBe(fits);
  });
});

describe('bulk bar capacity', () => {
  it.each([
    // width, selected, actions, capacity
    [0, 3, 20, 16], // unmeasured: everything up to the cap
    [-5, 3, 5, 5],
    [400, 3, 20, 9], // (400 - 39 - 32 - 8 + 4) / 36 = 9.02
    [400, 120, 20, 8], // three digits take 18 px more
    [400, 3, 4, 4], // never more than there are actions
    [60, 1, 8, 0], // too narrow for any
    [2000, 1, 40, 16], // never more than 16
  ])('width %i with %i selected and %i actions fits %i', (width, selected, actions, expected) => {
    expect(bulkBarCapacity(width, selected, actions)).toBe(expected);
  });

  it('gives one slot to the overflow menu when not all fit', () => {
    expect(bulkBarInline(400, 3, 20)).toEqual({ inline: 8, overflow: true });
    expect(bulkBarInline(400, 3, 9)).toEqual({ inline: 9, overflow: false });
    expect(bulkBarInline(60, 1, 8)).toEqual({ inline: 0, overflow: true });
  });
});
