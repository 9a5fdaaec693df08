import { describe, expect, it } from 'vitest';
import { placeTooltip, TOOLTIP_GAP, type Box, type TooltipSide } from './tooltipPlacement';

const VIEW = { width: 800, height: 600 };
const SIZE = { width: 100, height: 24 };
const box = (left: number, top: number): Box => ({ left, top, width: 30, height: 30 });

describe('placeTooltip', () => {
  it.each<[string, TooltipSide, Box, { left: number; top: number; side: TooltipSide }]>([
    ['above, centred', 'top', box(400, 300), { left: 365, top: 300 - TOOLTIP_GAP - 24, side: 'top' }],
    ['below, centred', 'bottom', box(400, 300), { left: 365, top: 330 + TOOLTIP_GAP, side: 'bottom' }],
    ['to the right, centred', 'right', box(400, 300), { left: 430 + TOOLTIP_GAP, top: 303, side: 'right' }],
    ['below when there is no room above', 'top', box(400, 5), { left: 365, top: 35 + TOOLTIP_GAP, side: 'bottom' }],
    ['to the left when there is no room on the right', 'right', box(750, 300), { left: 750 - TOOLTIP_GAP - 100, top: 303, side: 'left' }],
    ['kept inside the window along its side', 'bottom', box(2, 300), { left: 4, top: 330 + TOOLTIP_GAP, side: 'bottom' }],
  ])('%s', (_name, side, anchor, expected) => {
    expect(placeTooltip(side, anchor, SIZE, VIEW)).toEqual(expected);
  });
});
