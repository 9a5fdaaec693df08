// The ink palette: the colour of each annotation colour token, the ink pair, the halo rule and
// the default ink a region's luminance calls for.

import type { ColorToken, InkToken } from './types';

const INK_DARK_HEX = '#1c1b20';
const INK_LIGHT_HEX = '#ececef';

const PALETTE: Readonly<Record<ColorToken, string>> = {
  gray: '#6b6875',
  yellow: '#c99700',
  coral: '#e2603f',
  cherry: '#d63b6e',
  sand: '#a8804a',
  moss: '#6f9440',
  mint: '#2fa06e',
  teal: '#14969b',
  sky: '#2b7fd4',
  lilac: '#7a5fe0',
  plum: '#b048b8',
  'ink-dark': INK_DARK_HEX,
  'ink-light': INK_LIGHT_HEX,
};

function isColorToken(token: unknown): token is ColorToken {
  return typeof token === 'string' && Object.prototype.hasOwnProperty.call(PALETTE, token);
}

export function isInkToken(token: unknown): token is InkToken {
  return token === 'ink-dark' || token === 'ink-light';
}

/** The token's colour; any other value (the swatch name "default" too) draws in ink-dark. */
export function colorTokenHex(token: unknown): string {
  if (isColorToken(token)) return PALETTE[token];
  console.error(`domain/annotationPalette: unknown colorToken "${String(token)}", falling back to ink-dark`);
  return INK_DARK_HEX;
}

/** The other ink; anything that is not an ink gives ink-dark. */
export function oppositeInk(token: unknown): InkToken {
  return token === 'ink-dark' ? 'ink-light' : 'ink-dark';
}

/** An ink stroke is haloed in the other ink, every other colour in the drawing's default ink. */
export function haloColor(defaultInk: InkToken, token: unknown): string {
  return isInkToken(token) ? colorTokenHex(oppositeInk(token)) : colorTokenHex(defaultInk);
}

export interface RgbaPixels {
  readonly data: ArrayLike<number>;
  readonly width: number;
  readonly height: number;
}

/** Mean of (0.299 R + 0.587 G + 0.114 B) / 255 over the pixels, alpha ignored; 1 for no pixels. */
export function meanLuminance(pixels: RgbaPixels): number {
  const n = pixels.width * pixels.height;
  if (!(n > 0)) return 1;
  const { data } = pixels;
  let sum = 0;
  for (let i = 0; i < n; i++) {
    const o = i * 4;
    sum += 0.299 * (data[o] ?? 0) + 0.587 * (data[o + 1] ?? 0) + 0.114 * (data[o + 2] ?? 0);
  }
  return sum / 255 / n;
}

/** Ink-dark on light ground (mean ≥ 0.5), ink-light on dark ground. */
export function inkForLuminance(mean: number): InkToken {
  return mean >= 0.5 ? 'ink-dark' : 'ink-light';
}
