// The icon glyphs the program names: every code point of the font's private-use area written as a
// hexadecimal literal in the pages' code (glyph tables, icon props, the callout list alike). The
// icon font is cut down to these at build time, so a glyph added anywhere in the code is kept
// without a list to maintain by hand.

import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

// The private-use areas, where the icon font keeps its glyphs: the Basic Multilingual Plane's and
// plane 15's. Written as U+ numbers, so that this file names no glyph of its own.
const codePointOf = (uPlus: string): number => Number.parseInt(uPlus.slice(2), 16);
const PRIVATE_USE: readonly (readonly [number, number])[] = [
  [codePointOf('U+E000'), codePointOf('U+F8FF')],
  [codePointOf('U+F0000'), codePointOf('U+FFFFD')],
];

const SOURCE_FILE = /\.tsx?$/;
const TEST_FILE = /\.test\.tsx?$/;
const HEX_LITERAL = /\b0x([0-9a-fA-F]{4,5})\b/g;

/** The private-use code points written as literals in `text`, each once, in the order met. */
export function glyphsInSource(text: string): number[] {
  const found = new Set<number>();
  for (const match of text.matchAll(HEX_LITERAL)) {
    const codePoint = Number.parseInt(match[1] ?? '', 16);
    if (PRIVATE_USE.some(([first, last]) => codePoint >= first && codePoint <= last)) found.add(codePoint);
  }
  return [...found];
}

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sourceFiles(path);
    return SOURCE_FILE.test(entry.name) && !TEST_FILE.test(entry.name) ? [path] : [];
  });
}

/** The glyphs named by the pages' code under `folders` (tests left out), ascending. */
export function collectIconGlyphs(folders: readonly string[]): number[] {
  const all = new Set<number>();
  for (const folder of folders) {
    for (const file of sourceFiles(folder)) for (const codePoint of glyphsInSource(readFileSync(file, 'utf8'))) all.add(codePoint);
  }
  return [...all].sort((a, b) => a - b);
}
