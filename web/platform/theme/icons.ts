// Code points of the icon font's glyphs used by the platform's own components.
export const ICONS = {
  contentCopy: 0xe14d,
  check: 0xe5ca,
  close: 0xe5cd,
  error: 0xe000,
} as const;
