import { describe, expect, it } from 'vitest';
import { draggedFractions, fractionsFor, handleValue, steppedFractions } from './zoneHandleMath';
import { clampZoneWidth, widthToStoreAfterDrag, zoneWidthAfterMove, zoneWidthBounds } from './splitterMath';

describe('zone handles', () => {
  it('a drag moves pixels from one panel to the next and keeps the other fractions', () => {
    const fractions = draggedFractions([400, 400, 400], [1 / 3, 1 / 3, 1 / 3], 0, 50, 320);
    expect(fractions?.map((f) => Math.round(f * 1200))).toEqual([450, 350, 400]);
  });

  it.each([
    ['clamped to the minimum of this panel', -200, [320, 480]],
    ['clamped to the minimum of the next panel', 300, [480, 320]],
  ])('a drag is %s', (_name, delta, expected) => {
    const fractions = draggedFractions([400, 400], [0.5, 0.5], 0, delta, 320);
    expect(fractions?.map((f) => Math.round(f * 800))).toEqual(expected);
  });

  it('a drag on the last panel has no next panel', () => {
    expect(draggedFractions([400, 400], [0.5, 0.5], 1, 10, 320)).toBeNull();
  });

  it('arrow keys move 0.05 and stop before a side would reach 0.1', () => {
    expect(steppedFractions([0.5, 0.5], 0, -1)).toEqual([0.45, 0.55]);
    expect(steppedFractions([0.15, 0.85], 0, -1)).toBeNull();
    expect(steppedFractions([0.85, 0.15], 0, 1)).toBeNull();
    expect(steppedFractions([0.2, 0.8], 0, -1)?.[0]).toBeCloseTo(0.15);
  });

  it('sizes of the wrong length read as equal fractions', () => {
    expect(fractionsFor([0.7, 0.3], 3)).toEqual([1 / 3, 1 / 3, 1 / 3]);
    expect(fractionsFor([0.7, 0.3], 2)).toEqual([0.7, 0.3]);
    expect(handleValue([0.456, 0.544], 0)).toBe(46);
  });
});

describe('splitter', () => {
  it('keeps the zone between its bounds; the largest wins when they cross', () => {
    const bounds = zoneWidthBounds(1000, 1);
    expect(bounds).toEqual({ min: 320, max: 590 });
    expect(zoneWidthAfterMove(400, 300, bounds)).toBe(320);
    expect(zoneWidthAfterMove(400, -300, bounds)).toBe(590);
    expect(clampZoneWidth(100, zoneWidthBounds(1200, 3))).toBe(380);
    expect(clampZoneWidth(500, zoneWidthBounds(700, 3))).toBe(320);
    expect(clampZoneWidth(500, { min: 380, max: 320 })).toBe(320);
  });

  it('a drag released at its starting width stores what was stored before', () => {
    expect(widthToStoreAfterDrag(400, 400, null)).toBeNull();
    expect(widthToStoreAfterDrag(400, 400, 380)).toBe(380);
    expect(widthToStoreAfterDrag(400, 420, null)).toBe(420);
  });
});
