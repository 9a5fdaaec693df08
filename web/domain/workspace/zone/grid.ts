// The card grid's metrics, shared by the zone layout and the notes grid.

const GRID_COLUMN_GAP = 16;
export const GRID_MAX_CARD_WIDTH = 350;
const GRID_LIST_PADDING = 48;
/** The width one more column needs in the column count. */
const GRID_COLUMN_STEP = 356;

export function gridColumnCount(width: number): number {
  if (width <= 0) return 1;
  return Math.max(1, Math.floor((width + GRID_COLUMN_GAP) / GRID_COLUMN_STEP));
}

export function gridCardWidth(width: number, columns: number): number {
  return (width - (columns - 1) * GRID_COLUMN_GAP) / columns;
}

/** The width the cards of a grid `width` wide actually fill. */
export function gridContentWidth(width: number): number {
  if (width <= 0) return 0;
  const columns = gridColumnCount(width);
  return columns * Math.min(GRID_MAX_CARD_WIDTH, gridCardWidth(width, columns)) + (columns - 1) * GRID_COLUMN_GAP;
}

/** The width a list pane `width` wide needs for its grid, padding included. */
export function gridNaturalWidth(width: number): number {
  return gridContentWidth(Math.max(0, width - GRID_LIST_PADDING)) + GRID_LIST_PADDING;
}
