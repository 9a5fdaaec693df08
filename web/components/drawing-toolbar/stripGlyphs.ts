/** Code points of the icon font's glyphs on the drawing panel's strip. */
export const STRIP_GLYPHS = {
  undo: 0xe166,
  redo: 0xe15a,
  copy: 0xe14d,
  save: 0xe161,
  halo: 0xeb37,
  noBackdrop: 0xf022,
  fullscreen: 0xe5d0,
  fullscreenExit: 0xe5d1,
  editFullscreen: 0xf1ce,
  check: 0xe5ca,
} as const;
