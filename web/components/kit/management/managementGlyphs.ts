// Code points of the icon font's glyphs of the management pages (tags, filters, colours).
export const MANAGEMENT_GLYPHS = {
  pin: 0xf10d,
  moveUp: 0xe5d8,
  moveDown: 0xe5db,
  edit: 0xe150,
  tune: 0xe429,
  delete: 0xe872,
  tag: 0xe892,
  allTags: 0xe9ef,
  drag: 0xe945,
  add: 0xe145,
  done: 0xe876,
  close: 0xe5cd,
  palette: 0xe40a,
} as const;
