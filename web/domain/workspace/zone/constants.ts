// The fixed sizes of the zone layout, in CSS pixels.

/** Between panels, and between the list and the zone. */
export const ZONE_GAP = 12;
export const MIN_LIST_WIDTH = 398;
export const MIN_ROW_TRACK = 320;
export const MIN_COLUMN_TRACK = 350;
/** From this width on the panels sit in a row. */
export const ROW_LAYOUT_MIN_WIDTH = 730;
/** A zone wider than this (row layout) from a stored width may hold several panels in scroll mode. */
export const MIN_RESIZED_ZONE_WIDTH = 380;
/** The share of the width the zone takes when no width is stored. */
export const AUTO_ZONE_SHARE = 0.4;
