import { describe, expect, it } from 'vitest';
import { MIN_CAPTURE_REGION } from './constants';
import { REGION_HANDLES, regionHandleHitRect, regionHandlePoint, resizeRegion, type RegionHandle } from './handles';

const FRAME = { width: 1920, height: 1080 };
const REGION = { x: 100, y: 200, w: 400, h: 300 };

describe('regionHandlePoint', () => {
  it.each<[RegionHandle, { x: number; y: number }]>([
    ['tl', { x: 100, y: 200 }],
    ['tr', { x: 500, y: 200 }],
    ['bl', { x: 100, y: 500 }],
    ['br', { x: 500, y: 500 }],
    ['n', { x: 300, y: 200 }],
    ['s', { x: 300, y: 500 }],
    ['e', { x: 500, y: 350 }],
    ['w', { x: 100, y: 350 }],
  ])('%s sits at %o', (handle, point) => {
    expect(regionHandlePoint(handle, REGION)).toEqual(point);
  });
});

describe('regionHandleHitRect', () => {
  it.each<[RegionHandle, { x: number; y: number; width: number; height: number }]>([
    // size 24: outwards 24, inwards min(12, w/4 or h/4) = 12
    ['tl', { x: 76, y: 176, width: 36, height: 36 }],
    ['br', { x: 488, y: 488, width: 36, height: 36 }],
    ['n', { x: 288, y: 176, width: 24, height: 36 }],
    ['e', { x: 488, y: 338, width: 36, height: 24 }],
  ])('%s on a large region', (handle, rect) => {
    expect(regionHandleHitRect(handle, REGION, 24)).toEqual(rect);
  });

  it('keeps the middle of a small region free for the inside', () => {
    const small = { x: 0, y: 0, w: 16, h: 8 };
    const tl = regionHandleHitRect('tl', small, 24);
    expect(tl).toEqual({ x: -24, y: -24, width: 28, height: 26 });
    const br = regionHandleHitRect('br', small, 24);
    expect(br.x).toBe(12);
    expect(br.y).toBe(6);
  });
});

describe('resizeRegion', () => {
  const resize = (handle: RegionHandle, x: number, y: number) => resizeRegion(REGION, handle, { x, y }, FRAME, MIN_CAPTURE_REGION);

  it.each<[string, RegionHandle, number, number, { x: number; y: number; w: number; h: number }]>([
    ['br grows the region', 'br', 600, 650, { x: 100, y: 200, w: 500, h: 450 }],
    ['tl moves the top-left corner', 'tl', 150, 250, { x: 150, y: 250, w: 350, h: 250 }],
    ['tr keeps the bottom-left corner', 'tr', 700, 100, { x: 100, y: 100, w: 600, h: 400 }],
    ['bl keeps the top-right corner', 'bl', 50, 600, { x: 50, y: 200, w: 450, h: 400 }],
    ['n changes the height only', 'n', 9999, 150, { x: 100, y: 150, w: 400, h: 350 }],
    ['s changes the height only', 's', -50, 700, { x: 100, y: 200, w: 400, h: 500 }],
    ['e changes the width only', 'e', 800, -10, { x: 100, y: 200, w: 700, h: 300 }],
    ['w changes the width only', 'w', 20, 900, { x: 20, y: 200, w: 480, h: 300 }],
    ['n dragged below the bottom flips: the old bottom becomes the top', 'n', 300, 560, { x: 100, y: 500, w: 400, h: 60 }],
    ['w dragged past the right side flips', 'w', 650, 0, { x: 500, y: 200, w: 150, h: 300 }],
    ['tl dragged past br flips both ways', 'tl', 600, 700, { x: 500, y: 500, w: 100, h: 200 }],
    ['br to within 3 px of tl: 8 × 8 anchored at tl', 'br', 103, 203, { x: 100, y: 200, w: 8, h: 8 }],
    ['tl to within 3 px of br: 8 × 8 anchored at br', 'tl', 497, 497, { x: 492, y: 492, w: 8, h: 8 }],
    ['the pointer is rounded', 'br', 300.4, 400.6, { x: 100, y: 200, w: 200, h: 201 }],
    ['a pointer off the monitor stops at its edges', 'br', 5000, 5000, { x: 100, y: 200, w: 1820, h: 880 }],
    ['a pointer off the monitor the other way stops at 0', 'tl', -400, -30, { x: 0, y: 0, w: 500, h: 500 }],
  ])('%s', (_name, handle, x, y, expected) => {
    expect(resize(handle, x, y)).toEqual(expected);
  });

  it('keeps an 8-pixel side inside the frame at its edge', () => {
    const low = { x: 100, y: 900, w: 400, h: 178 };
    // The old bottom (1078) becomes the top; 8 pixels below it would pass the frame's 1080.
    expect(resizeRegion(low, 'n', { x: 0, y: 2000 }, FRAME, MIN_CAPTURE_REGION)).toEqual({ x: 100, y: 1072, w: 400, h: 8 });
    const right = { x: 1500, y: 10, w: 418, h: 100 };
    expect(resizeRegion(right, 'w', { x: 1919.7, y: 0 }, FRAME, MIN_CAPTURE_REGION)).toEqual({ x: 1912, y: 10, w: 8, h: 100 });
  });

  it('never leaves the frame or goes under the minimum, for any handle and pointer', () => {
    const pointers = [-3000, -1, 0, 4, 99.5, 503, 1079.9, 1919.5, 1920, 9000];
    for (const handle of REGION_HANDLES) {
      for (const px of pointers) {
        for (const py of pointers) {
          const r = resizeRegion({ x: 1900, y: 1060, w: 20, h: 20 }, handle, { x: px, y: py }, FRAME, MIN_CAPTURE_REGION);
          expect(r.x).toBeGreaterThanOrEqual(0);
          expect(r.y).toBeGreaterThanOrEqual(0);
          expect(r.w).toBeGreaterThanOrEqual(MIN_CAPTURE_REGION);
          expect(r.h).toBeGreaterThanOrEqual(MIN_CAPTURE_REGION);
          expect(r.x + r.w).toBeLessThanOrEqual(FRAME.width);
          expect(r.y + r.h).toBeLessThanOrEqual(FRAME.height);
        }
      }
    }
  });
});
