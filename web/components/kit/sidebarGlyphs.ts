// Code points of the icon font's glyphs of the sidebar's pinned sections.
export const SIDEBAR_GLYPHS = {
  expand: 0xe5cf,
  tag: 0xe892,
  palette: 0xe40a,
  filter: 0xef4f,
} as const;
