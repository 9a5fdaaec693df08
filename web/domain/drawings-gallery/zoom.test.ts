import { describe, expect, it } from 'vitest';
import { wheelFrame, wheelPixels, zoomStepBy, zoomStepForKey, type GalleryZoom } from './zoom';

const press = (key: string, mods: Partial<{ ctrlKey: boolean; metaKey: boolean; altKey: boolean }> = {}) => ({
  key,
  ctrlKey: mods.ctrlKey ?? true,
  metaKey: mods.metaKey ?? false,
  altKey: mods.altKey ?? false,
});

describe('zoom keys', () => {
  it.each<[GalleryZoom, ReturnType<typeof press>, GalleryZoom | null]>([
    ['medium', press('='), 'large'],
    ['medium', press('+'), 'large'],
    ['large', press('='), 'large'],
    ['medium', press('-'), 'small'],
    ['medium', press('_'), 'small'],
    ['small', press('-'), 'small'],
    ['large', press('0'), 'medium'],
    ['small', press('=', { ctrlKey: false, metaKey: true }), 'medium'],
    ['medium', press('=', { ctrlKey: false }), null],
    ['medium', press('=', { altKey: true }), null],
    ['medium', press('a'), null],
  ])('%s with %o -> %s', (step, keyPress, expected) => {
    expect(zoomStepForKey(step, keyPress)).toBe(expected);
  });

  it('holds steps between small and large', () => {
    expect(zoomStepBy('small', -3)).toBe('small');
    expect(zoomStepBy('small', 5)).toBe('large');
  });
});

describe('wheel zoom', () => {
  it('converts lines and pages to pixels', () => {
    expect([wheelPixels(3, 0), wheelPixels(3, 1), wheelPixels(-1, 2)]).toEqual([3, 120, -800]);
  });

  it('takes one step for five -30 px events in a frame and drops an opposite remainder', () => {
    const first = wheelFrame(0, 5 * -30);
    expect(first).toEqual({ steps: 1, remainder: -50 });
    const second = wheelFrame(first.remainder, 60);
    expect(second).toEqual({ steps: 0, remainder: 60 });
  });

  it('carries a remainder of the same sign into the next frame', () => {
    expect(wheelFrame(-50, -60)).toEqual({ steps: 1, remainder: -10 });
    expect(wheelFrame(70, 250)).toEqual({ steps: -3, remainder: 20 });
  });
});
