// The opening mode a click on a link chooses.

import type { LinkClick, OpenMode } from './types';

/** Main button with Ctrl/Cmd: a background tab; with Shift: a new panel; with Alt: the neighbour panel; else preview. */
export function openModeForClick(click: LinkClick): OpenMode {
  if (click.button !== 0) return 'preview';
  if (click.primary) return 'backgroundTab';
  if (click.shift) return 'newPanelAfter';
  if (click.alt) return 'tabInNeighbour';
  return 'preview';
}
