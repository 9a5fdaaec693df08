// Code points of the icon font's glyphs the filter screens use (Material Symbols names).
export const FILTER_GLYPHS = {
  /** tune */
  filters: 0xe429,
  /** filter_alt */
  savedFilter: 0xef4f,
  /** expand_more */
  expand: 0xe5cf,
  /** drag_indicator */
  dragHandle: 0xe945,
  /** list */
  allFilters: 0xe896,
} as const;
