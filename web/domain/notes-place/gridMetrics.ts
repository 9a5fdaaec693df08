// The card grid of a list area: how many columns it has and how its tracks are sized.

import { GRID_MAX_CARD_WIDTH, gridCardWidth, gridColumnCount } from '../workspace/zone/grid';

export interface GridTracks {
  readonly columns: number;
  /** The width each card would take on flexible tracks. */
  readonly cardWidth: number;
  /** The CSS grid template: fixed tracks of at most 350 px once cards would grow wider. */
  readonly template: string;
}

export function gridTracks(width: number): GridTracks {
  const columns = gridColumnCount(width);
  const cardWidth = gridCardWidth(Math.max(0, width), columns);
  const track = cardWidth > GRID_MAX_CARD_WIDTH ? `minmax(0, ${GRID_MAX_CARD_WIDTH}px)` : 'minmax(0, 1fr)';
  return { columns, cardWidth, template: `repeat(${columns}, ${track})` };
}
