// Where the tooltip goes beside the element it names: on the asked side, on the opposite one when
// it would leave the window there, and kept inside the window along the side.

export type TooltipSide = 'top' | 'bottom' | 'left' | 'right';

export interface Box {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

const OPPOSITE: Readonly<Record<TooltipSide, TooltipSide>> = { top: 'bottom', bottom: 'top', left: 'right', right: 'left' };

/** The gap between the element and its tooltip, and the least margin to the window's edges. */
export const TOOLTIP_GAP = 6;
const MARGIN = 4;

function at(side: TooltipSide, anchor: Box, size: { width: number; height: number }): { left: number; top: number } {
  switch (side) {
    case 'top':
      return { left: anchor.left + (anchor.width - size.width) / 2, top: anchor.top - TOOLTIP_GAP - size.height };
    case 'bottom':
      return { left: anchor.left + (anchor.width - size.width) / 2, top: anchor.top + anchor.height + TOOLTIP_GAP };
    case 'left':
      return { left: anchor.left - TOOLTIP_GAP - size.width, top: anchor.top + (anchor.height - size.height) / 2 };
    case 'right':
      return { left: anchor.left + anchor.width + TOOLTIP_GAP, top: anchor.top + (anchor.height - size.height) / 2 };
  }
}

function fits(
  pos: { left: number; top: number },
  size: { width: number; height: number },
  view: { width: number; height: number },
): boolean {
  return (
    pos.left >= MARGIN && pos.top >= MARGIN && pos.left + size.width <= view.width - MARGIN && pos.top + size.height <= view.height - MARGIN
  );
}

const clamp = (value: number, low: number, high: number) => Math.max(low, Math.min(value, Math.max(low, high)));

/** The tooltip's top-left corner and the side it ended on. */
export function placeTooltip(
  side: TooltipSide,
  anchor: Box,
  size: { width: number; height: number },
  view: { width: number; height: number },
): { left: number; top: number; side: TooltipSide } {
  let chosen = side;
  let pos = at(side, anchor, size);
  if (!fits(pos, size, view)) {
    const other = at(OPPOSITE[side], anchor, size);
    if (fits(other, size, view)) {
      chosen = OPPOSITE[side];
      pos = other;
    }
  }
  return {
    left: Math.round(clamp(pos.left, MARGIN, view.width - MARGIN - size.width)),
    top: Math.round(clamp(pos.top, MARGIN, view.height - MARGIN - size.height)),
    side: chosen,
  };
}
