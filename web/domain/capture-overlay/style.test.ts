import { describe, expect, it } from 'vitest';
import { haloPatch, isSwatchActive, mergeStyle, sizePresetPatch, swatchPatch } from './style';

describe('sizePresetPatch', () => {
  it.each([
    ['M on a frame at 1.5 frame pixels per CSS pixel: a shape', 'M', false, 1.5, { strokeWidth: 6 }],
    ['M on a frame at 1.5: text', 'M', true, 1.5, { fontSize: 30 }],
    ['S at 1.333: one decimal', 'S', false, 1.333, { strokeWidth: 2.7 }],
    ['L at 1.333: text rounded to a whole size', 'L', true, 1.333, { fontSize: 37 }],
    ['an unknown scale counts as 1', 'L', false, 0, { strokeWidth: 8 }],
  ] as const)('%s', (_name, preset, text, scale, patch) => {
    expect(sizePresetPatch(preset, text, scale)).toEqual(patch);
  });
});

describe('swatches', () => {
  it.each([
    ['default', 'ink-light', { colorToken: 'ink-light' }],
    ['coral', 'ink-light', { colorToken: 'coral' }],
  ] as const)('%s with the default ink %s', (key, ink, patch) => {
    expect(swatchPatch(key, ink)).toEqual(patch);
  });

  it.each([
    ['default', 'default', true],
    ['default', 'ink-dark', true],
    ['default', 'ink-light', false],
    ['sky', 'sky', true],
    ['sky', 'ink-dark', false],
  ] as const)('%s is active for the token %s (default ink ink-dark): %s', (key, token, active) => {
    expect(isSwatchActive(key, { colorToken: token, strokeWidth: 4 }, 'ink-dark')).toBe(active);
  });
});

describe('haloPatch', () => {
  it.each([
    [undefined, { halo: false }],
    [true, { halo: false }],
    [false, { halo: true }],
  ])('halo %s → %o', (halo, patch) => {
    const style = halo === undefined ? { colorToken: 'sky', strokeWidth: 2 } : { colorToken: 'sky', strokeWidth: 2, halo };
    expect(haloPatch(style)).toEqual(patch);
    expect(mergeStyle(style, patch)).toEqual({ ...style, ...patch });
  });
});
