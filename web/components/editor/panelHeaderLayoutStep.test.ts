import { describe, expect, it } from 'vitest';
import { headerContentWidth, headerThresholds, OWN_SIZES, panelHeaderLayoutStep, type HeaderShape } from './panelHeaderLayoutStep';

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

  it('takes the first step whose threshold the width reaches', () => {
    const [t0 = 0, t1 = 0, t2 = 0, t3 = 0] = headerThresholds(shape);
    expect(panelHeaderLayoutStep(t0, shape)).toBe(0);
    expect(panelHeaderLayoutStep(t0 - 1, shape)).toBe(t1 <= t0 - 1 ? 1 : 2);
    expect(panelHeaderLayoutStep(t2, shape)).toBeLessThanOrEqual(2);
    expect(panelHeaderLayoutStep(Math.min(t3, t2, t1, t0) - 1, shape)).toBe(4);
  });
});
