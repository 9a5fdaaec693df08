// The icon font, loaded on demand. Its face blocks (draws nothing) until the file is in, so a window
// that must show its icons from the first frame waits for this before it shows.

import { ICONS } from './icons';

export const ICON_FONT_FAMILY = 'Kelpa Material Symbols';

let loading: Promise<void> | null = null;

/**
 * Starts loading the icon font once per page and resolves when its glyphs can be drawn. A font
 * that fails to load is logged and resolves too: the window shows without its glyphs rather than
 * not at all.
 */
export function iconFontReady(fonts: FontFaceSet = document.fonts): Promise<void> {
  loading ??= fonts.load(`20px '${ICON_FONT_FAMILY}'`, String.fromCodePoint(ICONS.close)).then(
    (faces) => {
      if (faces.length === 0) console.error('[theme] the icon font has no face on this page');
    },
    (err: unknown) => console.error('[theme] the icon font failed to load', err),
  );
  return loading;
}
