import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { collectIconGlyphs, glyphsInSource } from './iconGlyphs';

const folder = (name: string) => fileURLToPath(new URL(`../../../${name}`, import.meta.url));

describe('the glyphs the code names', () => {
  it.each([
    ['a glyph table', 'export const GLYPHS = { add: 0xe145, close: 0xE5CD };', [0xe145, 0xe5cd]],
    ['an icon prop', '<Icon codePoint={folded ? GLYPHS.chevronRight : 0xe5cf} size="md" />', [0xe5cf]],
    ['a call', "callout('note', 0xf097), callout('info', 0xe88e)", [0xf097, 0xe88e]],
    ['a plane-15 glyph', 'const wide = 0xf0a1b;', [0xf0a1b]],
    ['the same glyph twice', 'a: 0xe145, b: 0xe145', [0xe145]],
    ['numbers outside the private-use areas', 'if (ch === 0x5c) i += 1; const range = [0x2e80, 0xa4cf, 0xf900];', []],
    ['longer hexadecimal numbers', 'const mask = 0xe0000000; const big = 0xe14500;', []],
  ])('%s', (_, source, expected) => {
    expect(glyphsInSource(source)).toEqual(expected);
  });

  it('come from every page folder', () => {
    const glyphs = collectIconGlyphs(['app', 'platform', 'domain', 'feature', 'stores', 'components'].map(folder));
    // One glyph from each place glyphs are named: the workspace table, the platform's own, the
    // callouts of the markdown dialect, the capture overlay's, an editor button's inline one.
    expect(glyphs).toEqual(expect.arrayContaining([0xe145, 0xe14d, 0xf097, 0xeb37, 0xe6b1]));
    expect(glyphs).toEqual([...glyphs].sort((a, b) => a - b));
  });
});
