import { describe, expect, it } from 'vitest';
import { isRegionLargeEnough, mapToFrame, roundRegion, selectionRegion } from './region';

const FRAME = { width: 1920, height: 1080 };

describe('selectionRegion', () => {
  it.each([
    ['a drag down and right', { x: 10, y: 20 }, { x: 110, y: 70 }, { x: 10, y: 20, w: 100, h: 50 }],
    ['a drag up and left puts the corner at the smaller coordinates', { x: 110, y: 70 }, { x: 10, y: 20 }, { x: 10, y: 20, w: 100, h: 50 }],
    ['a pointer past the left and top edges stops at 0', { x: 50, y: 40 }, { x: -300, y: -5 }, { x: 0, y: 0, w: 50, h: 40 }],
    [
      'a pointer past the right and bottom edges stops at the frame size',
      { x: 1900, y: 1000 },
      { x: 2500, y: 1400 },
      { x: 1900, y: 1000, w: 20, h: 80 },
    ],
    ['a pointer on another monitor far to the left', { x: 0, y: 0 }, { x: -1920, y: 500 }, { x: 0, y: 0, w: 0, h: 500 }],
  ])('%s', (_name, start, pointer, expected) => {
    expect(selectionRegion(start, pointer, FRAME)).toEqual(expected);
  });

  it('never yields a region outside the frame, wherever the pointer goes', () => {
    const pointers = [-5000, -1, 0, 333.3, 1919.6, 1920, 7000];
    for (const px of pointers) {
      for (const py of pointers) {
        const r = selectionRegion({ x: 960, y: 540 }, { x: px, y: py }, FRAME);
        expect(r.x).toBeGreaterThanOrEqual(0);
        expect(r.y).toBeGreaterThanOrEqual(0);
        expect(r.x + r.w).toBeLessThanOrEqual(FRAME.width);
        expect(r.y + r.h).toBeLessThanOrEqual(FRAME.height);
      }
    }
  });
});

describe('the minimum region', () => {
  it.each([
    [{ x: 0, y: 0, w: 7, h: 300 }, false],
    [{ x: 0, y: 0, w: 300, h: 7.9 }, false],
    [{ x: 0, y: 0, w: 8, h: 8 }, true],
    [{ x: 5, y: 5, w: 0, h: 0 }, false],
  ])('%o is large enough: %s', (region, expected) => {
    expect(isRegionLargeEnough(region)).toBe(expected);
  });

  it('is accepted on whole pixels', () => {
    expect(roundRegion({ x: 10.4, y: 10.5, w: 99.5, h: 8.2 })).toEqual({ x: 10, y: 11, w: 100, h: 8 });
  });
});

describe('mapToFrame', () => {
  it.each([
    ['a frame twice the window', { width: 960, height: 540 }, [480, 270], { x: 960, y: 540 }],
    ['a frame the window size', { width: 1920, height: 1080 }, [12.5, 7], { x: 12.5, y: 7 }],
    ['a window without size', { width: 0, height: 0 }, [100, 100], { x: 0, y: 0 }],
  ])('%s', (_name, viewport, [x, y], expected) => {
    expect(mapToFrame(x!, y!, viewport, FRAME)).toEqual(expected);
  });
});
