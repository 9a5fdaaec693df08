import { describe, expect, it } from 'vitest';
import { regionHitLine, regionHitTest, type RegionPress } from './hitTest';
import { overlayKeyAction } from './keys';
import { regionSizeLabel } from './sizeLabel';

const FRAME = { width: 1920, height: 1080 };
const REGION = { x: 100, y: 200, w: 400, h: 300 };
// A window half the frame's width: one CSS pixel is two frame pixels.
const press = (clientX: number, clientY: number, coarse = false): RegionPress => ({ clientX, clientY, viewportWidth: 960, coarse });

describe('regionHitTest and its log line', () => {
  it.each([
    [
      'on the visible square of tl',
      press(50, 100),
      'mouse',
      'pointerdown pointerType=mouse css=50,100 hit=tl visible=true coarse=false hitZone=24x24',
    ],
    [
      'in the zone of br beside its square',
      press(260, 260),
      'pen',
      'pointerdown pointerType=pen css=260,260 hit=br visible=false coarse=false hitZone=24x24',
    ],
    [
      'inside, far from every handle',
      press(150, 175),
      'mouse',
      'pointerdown pointerType=mouse css=150,175 hit=inside coarse=false hitZone=24x24',
    ],
    [
      'outside, near n',
      press(150, 60),
      'touch',
      'pointerdown pointerType=touch css=150,60 hit=outside near=n dist=16.0 coarse=false hitZone=24x24',
    ],
    ['outside, far away', press(900, 500), '', 'pointerdown pointerType=empty css=900,500 hit=outside coarse=false hitZone=24x24'],
    [
      'a coarse pointer has the larger zone',
      press(150, 70, true),
      'touch',
      'pointerdown pointerType=touch css=150,70 hit=n visible=false coarse=true hitZone=44x44',
    ],
  ])('%s', (_name, p, type, line) => {
    expect(regionHitLine(type, p, regionHitTest(p, REGION, FRAME))).toBe(line);
  });
});

describe('regionSizeLabel', () => {
  it.each([
    ['a 7 × 300 region is too small', { x: 10, y: 10, w: 7, h: 300 }, { size: '7 × 300', tooSmall: true, anchor: { x: 17, y: 310 } }],
    ['an 8 × 8 region is fine', { x: 10, y: 10, w: 8, h: 8 }, { size: '8 × 8', tooSmall: false, anchor: { x: 18, y: 18 } }],
    ['the size is rounded', { x: 0, y: 0, w: 99.5, h: 20.4 }, { size: '100 × 20', tooSmall: false, anchor: { x: 99.5, y: 20.4 } }],
    [
      'the anchor stays on the frame',
      { x: 1800, y: 1000, w: 120, h: 80 },
      { size: '120 × 80', tooSmall: false, anchor: { x: 1919, y: 1079 } },
    ],
  ])('%s', (_name, region, label) => {
    expect(regionSizeLabel(region, FRAME)).toEqual(label);
  });

  it('is absent without an area', () => {
    expect(regionSizeLabel(null, FRAME)).toBeNull();
    expect(regionSizeLabel({ x: 5, y: 5, w: 0, h: 40 }, FRAME)).toBeNull();
  });
});

describe('overlayKeyAction', () => {
  it.each([
    ['select', 'Escape', false, 'leave'],
    ['select', 'Escape', true, null],
    ['select', 'Enter', false, null],
    ['annotate', 'Escape', false, null],
  ] as const)('%s phase, %s (dialog %s) → %s', (phase, key, dialogOpen, action) => {
    expect(overlayKeyAction(phase, { key, dialogOpen })).toBe(action);
  });
});
