import { describe, expect, it } from 'vitest';
import { PICKER_HEIGHT, PICKER_WIDTH, pickerPlacement, pointUnder } from './pickerPlacement';

const WINDOW = { width: 1000, height: 700 };

describe('pickerPlacement', () => {
  it.each([
    ['room on every side: at the point', { x: 100, y: 120 }, { left: 100, top: 120 }],
    ['at the right edge: moved left to fit', { x: 900, y: 100 }, { left: 1000 - PICKER_WIDTH, top: 100 }],
    ['at the bottom edge: moved up to fit', { x: 100, y: 650 }, { left: 100, top: 700 - PICKER_HEIGHT }],
    ['in the bottom right corner: both', { x: 999, y: 699 }, { left: 680, top: 460 }],
    ['exactly fitting: unchanged', { x: 680, y: 460 }, { left: 680, top: 460 }],
  ])('%s', (_case, point, expected) => {
    expect(pickerPlacement(point, WINDOW)).toEqual(expected);
  });

  it('never leaves the window at the top or left, even in a window smaller than the popup', () => {
    expect(pickerPlacement({ x: 200, y: 150 }, { width: 300, height: 200 })).toEqual({ left: 0, top: 0 });
  });

  it('opens under a button: its left edge, its bottom edge', () => {
    const button = { left: 940, bottom: 48 };
    expect(pickerPlacement(pointUnder(button), WINDOW)).toEqual({ left: 680, top: 48 });
  });
});
