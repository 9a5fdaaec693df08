/** Code points of the icon font's glyphs on the capture overlay's controls. */
export const OVERLAY_GLYPHS = {
  halo: 0xeb37,
  noBackdrop: 0xf022,
  undo: 0xe166,
  redo: 0xe15a,
  copy: 0xe14d,
  save: 0xe161,
  maximize: 0xf1ce,
  close: 0xe5cd,
} as const;
