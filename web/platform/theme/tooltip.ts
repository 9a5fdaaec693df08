// The program's one tooltip: an element names itself with `tooltipProps(label)` and the page's
// tooltip layer (TooltipLayer, inside ThemeRoot) shows the label beside it while the pointer rests
// on it. One layer per page, whatever the number of elements: a list of thousands of rows costs no
// floating element per row. An element that takes the keyboard focus without acting on it (a state
// mark) also shows its label while it has the focus (`{ onFocus: true }`).

import type { TooltipSide } from './tooltipPlacement';

export const TOOLTIP_ATTRIBUTE = 'data-tooltip';
export const TOOLTIP_SIDE_ATTRIBUTE = 'data-tooltip-side';
export const TOOLTIP_FOCUS_ATTRIBUTE = 'data-tooltip-focus';

export interface TooltipProps {
  readonly 'data-tooltip'?: string;
  readonly 'data-tooltip-side'?: TooltipSide;
  readonly 'data-tooltip-focus'?: '';
}

export interface TooltipOptions {
  /** The tooltip also shows while the element has the focus (and goes with it or at a key). */
  readonly onFocus?: boolean;
}

/** The attributes that give an element its tooltip; none for an empty label. */
export function tooltipProps(label: string | null | undefined, side: TooltipSide = 'top', options: TooltipOptions = {}): TooltipProps {
  if (label === null || label === undefined || label === '') return {};
  return {
    [TOOLTIP_ATTRIBUTE]: label,
    ...(side === 'top' ? {} : { [TOOLTIP_SIDE_ATTRIBUTE]: side }),
    ...(options.onFocus === true ? { [TOOLTIP_FOCUS_ATTRIBUTE]: '' } : {}),
  };
}
