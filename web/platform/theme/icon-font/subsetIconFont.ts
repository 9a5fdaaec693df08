// Cuts the full icon font down to the glyphs the program names, keeping its four variation axes
// (fill, weight, grade, optical size): the full font is 5.4 MB that every page would fetch, decode
// and keep, for the hundred or so glyphs drawn.

import subsetFont from 'subset-font';
import { Blob, Face } from 'harfbuzzjs';

export type FontFormat = 'sfnt' | 'woff2';

/** The code points `font` (a TrueType/OpenType file, not compressed) maps to a glyph. */
export function mappedCodePoints(font: Uint8Array): Set<number> {
  return new Set(new Face(new Blob(font)).collectUnicodes());
}

/**
 * The subset of `font` (any of TrueType, WOFF, WOFF2) holding `codePoints`. Throws, naming them,
 * when some are not in the font: a glyph the code names but the font lacks would draw as a box.
 * The ligature table goes: glyphs are drawn by code point, never by name.
 */
export async function subsetIconFont(font: Uint8Array, codePoints: readonly number[], format: FontFormat): Promise<Uint8Array> {
  const text = String.fromCodePoint(...codePoints);
  const sfnt = await subsetFont(Buffer.from(font), text, { targetFormat: 'sfnt', keepFeatures: [] });
  const mapped = mappedCodePoints(sfnt);
  const missing = codePoints.filter((codePoint) => !mapped.has(codePoint));
  if (missing.length > 0) {
    const names = missing.map((codePoint) => `0x${codePoint.toString(16)}`).join(', ');
    throw new Error(`the icon font has no glyph for ${names}`);
  }
  if (format === 'sfnt') return new Uint8Array(sfnt);
  return new Uint8Array(await subsetFont(sfnt, text, { targetFormat: 'woff2', keepFeatures: [] }));
}
