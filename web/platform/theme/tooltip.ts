// The program's one tooltip: an element names itself with `tooltipProps(label)` and the page's
// tooltip layer (TooltipLayer, inside ThemeRoot) shows the label beside it while the pointer rests
// on it. One layer per page, whatever the number of elements: a list of thousands of rows costs no
// floating element per row.

import type { TooltipSide } from './tooltipPlacement';

export const TOOLTIP_ATTRIBUTE = 'data-tooltip';
export const TOOLTIP_SIDE_ATTRIBUTE = 'data-tooltip-side';

export interface TooltipProps {
  readonly 'data-tooltip'?: string;
  readonly 'data-tooltip-side'?: TooltipSide;
}

/** The attributes that give an element its tooltip; none for an empty label. */
export function tooltipProps(label: string | null | undefined, side: TooltipSide = 'top'): TooltipProps {
  if (label === null || label === undefined || label === '') return {};
  return side === 'top' ? { [TOOLTIP_ATTRIBUTE]: label } : { [TOOLTIP_ATTRIBUTE]: label, [TOOLTIP_SIDE_ATTRIBUTE]: side };
}
