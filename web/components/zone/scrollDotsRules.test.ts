import { describe, expect, it } from 'vitest';
import type { TouchTrackerState } from '../../feature/desktop';
import { activatesGroup, coarsenessAfter, filledDots, type PointerInput } from './scrollDotsRules';

describe('filledDots', () => {
  it('fills the dots of panels overlapping the viewport along the axis', () => {
    // A 700 px viewport scrolled so that the first panel is half out on the left.
    const spans = [{ start: -200, end: 200 }, { start: 212, end: 612 }, { start: 624, end: 1024 }, { start: 1036, end: 1436 }, null];
    expect(filledDots(spans, 700)).toEqual([true, true, true, false, false]);
  });

  it('does not fill a panel that only touches an edge', () => {
    expect(
      filledDots(
        [
          { start: -400, end: 0 },
          { start: 700, end: 1100 },
        ],
        700,
      ),
    ).toEqual([false, false]);
  });
});

describe('coarsenessAfter', () => {
  const now = 100_000;
  const noTouch: TouchTrackerState = { activeTouches: 0, lastTouchStartAt: null, lastTouchEndAt: null };
  const touchEnded = (ago: number): TouchTrackerState => ({
    activeTouches: 0,
    lastTouchStartAt: now - ago - 100,
    lastTouchEndAt: now - ago,
  });
  const touching: TouchTrackerState = { activeTouches: 1, lastTouchStartAt: now - 50, lastTouchEndAt: null };
  const pointer = (phase: 'down' | 'move' | 'up' | 'cancel', pointerType: string): PointerInput => ({
    kind: 'pointer',
    phase,
    pointerType,
  });

  it.each([
    ['a mouse press without touches', pointer('down', 'mouse'), noTouch, 'fine'],
    ['a pen moving without touches', pointer('move', 'pen'), noTouch, 'fine'],
    ['a mouse move 1 s after a touch (the touch’s emulation)', pointer('move', 'mouse'), touchEnded(1000), null],
    ['a mouse move 3 s after a touch', pointer('move', 'mouse'), touchEnded(3000), 'fine'],
    ['a mouse release', pointer('up', 'mouse'), noTouch, null],
    ['a wheel without touches', { kind: 'wheel' } as const, noTouch, 'fine'],
    ['a wheel 100 ms after a touch', { kind: 'wheel' } as const, touchEnded(100), null],
    ['a wheel 300 ms after a touch', { kind: 'wheel' } as const, touchEnded(300), 'fine'],
    ['a wheel during a touch', { kind: 'wheel' } as const, touching, null],
    ['a touch pointer released', pointer('up', 'touch'), touching, 'coarse-soon'],
    ['a touch pointer cancelled', pointer('cancel', 'touch'), touching, 'coarse-soon'],
    ['a touch pointer going down', pointer('down', 'touch'), touching, null],
    ['a touch ending', { kind: 'touchend' } as const, touchEnded(0), 'coarse-soon'],
  ])('%s', (_, input, touch, expected) => {
    expect(coarsenessAfter(input, now, touch)).toBe(expected);
  });
});

describe('activatesGroup', () => {
  it.each([
    ['the first click', null, { index: 1, at: 1000 }, false],
    ['the same dot again within 400 ms', { index: 1, at: 1000 }, { index: 1, at: 1400 }, true],
    ['the same dot again after 400 ms', { index: 1, at: 1000 }, { index: 1, at: 1401 }, false],
    ['another dot quickly', { index: 0, at: 1000 }, { index: 1, at: 1100 }, false],
  ])('%s', (_, previous, click, expected) => {
    expect(activatesGroup(previous, click)).toBe(expected);
  });
});
