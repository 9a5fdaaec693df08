import { describe, expect, it } from 'vitest';
import { windowDragRefusal } from './windowDrag';

describe('moving and resizing the frameless window', () => {
  it.each([
    ['the primary button of a mouse', { button: 0, pointerType: 'mouse' }, false, null],
    ['a press whose pointer type is unknown', { button: 0, pointerType: '' }, false, null],
    ['the secondary button', { button: 2, pointerType: 'mouse' }, false, 'button'],
    ['a touch', { button: 0, pointerType: 'touch' }, false, 'pointer-type'],
    ['a pen', { button: 0, pointerType: 'pen' }, false, 'pointer-type'],
    ['a mouse event during or just after a touch', { button: 0, pointerType: 'mouse' }, true, 'recent-touch'],
  ] as const)('%s', (_name, press, recentTouch, expected) => {
    expect(windowDragRefusal(press, recentTouch)).toBe(expected);
  });
});
