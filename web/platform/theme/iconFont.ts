// The icon font. Its face is added from script rather than declared in a style sheet: WebKit builds
// the faces of @font-face rules anew whenever it rebuilds the page's styles (a page that becomes
// visible does), and a rebuilt face is unloaded again and draws nothing (the face blocks) until it
// is fetched and decoded once more. A face added to the document's font set stays loaded.

// The build serves only the glyphs the code names (./icon-font/vitePlugin.ts).
import iconFontUrl from 'virtual:kelpa-icon-font';

export const ICON_FONT_FAMILY = 'Kelpa Material Symbols';

const faces = new WeakMap<FontFaceSet, FontFace>();
const loads = new WeakMap<FontFaceSet, Promise<void>>();

/** Adds the icon face (all four axes: fill, weight, grade, optical size) to `fonts`, once. */
export function installIconFont(fonts: FontFaceSet = document.fonts): FontFace {
  let face = faces.get(fonts);
  if (face === undefined) {
    face = new FontFace(ICON_FONT_FAMILY, `url("${iconFontUrl}") format("woff2-variations")`, {
      style: 'normal',
      weight: '100 700',
      display: 'block',
    });
    fonts.add(face);
    faces.set(fonts, face);
  }
  return face;
}

/**
 * Loads the icon face once per page and resolves when its glyphs can be drawn, so a window that
 * must show its icons from its first frame shows after this. A face that fails to load is logged
 * and resolves too: the window shows without its glyphs rather than not at all.
 */
export function iconFontReady(fonts: FontFaceSet = document.fonts): Promise<void> {
  let loading = loads.get(fonts);
  if (loading === undefined) {
    loading = installIconFont(fonts)
      .load()
      .then(
        () => undefined,
        (err: unknown) => console.error('[theme] the icon font failed to load', err),
      );
    loads.set(fonts, loading);
  }
  return loading;
}
