import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { collectIconGlyphs } from './iconGlyphs';
import { mappedCodePoints, subsetIconFont } from './subsetIconFont';

const path = (relative: string) => fileURLToPath(new URL(relative, import.meta.url));
const FULL_FONT = readFileSync(
  path('../../../node_modules/@fontsource-variable/material-symbols-rounded/files/material-symbols-rounded-latin-full-normal.woff2'),
);

describe('the icon font subset', () => {
  it('maps every glyph the code names, keeps the variation axes and is a small part of the full font', async () => {
    const glyphs = collectIconGlyphs(['app', 'platform', 'domain', 'feature', 'stores', 'components'].map((f) => path(`../../../${f}`)));
    const subset = await subsetIconFont(FULL_FONT, glyphs, 'sfnt');
    const mapped = mappedCodePoints(subset);
    expect(glyphs.filter((codePoint) => !mapped.has(codePoint))).toEqual([]);
    // The font variations table (fill, weight, grade, optical size) is still there.
    expect(Buffer.from(subset).includes(Buffer.from('fvar'))).toBe(true);
    const woff2 = await subsetIconFont(FULL_FONT, glyphs, 'woff2');
    expect(woff2.length).toBeLessThan(FULL_FONT.length / 20);
  });

  it('refuses a glyph the font lacks, naming it', async () => {
    await expect(subsetIconFont(FULL_FONT, [0xe145, 0xe0ff, 0xe100], 'woff2')).rejects.toThrow(
      'the icon font has no glyph for 0xe0ff, 0xe100',
    );
  });
});
