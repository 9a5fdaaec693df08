// The fill behind a drawing without backdrop, by its background colour key and the colour scheme
// the picture is made for.

export type RenderMode = 'light' | 'dark';

const FILLS: Readonly<Record<string, readonly [light: string, dark: string]>> = {
  default: ['#f8f7fb', '#232229'],
  gray: ['#eceaf0', '#322f3a'],
  yellow: ['#fceca4', '#383018'],
  coral: ['#fce6e4', '#442a25'],
  cherry: ['#fce5ef', '#4e2237'],
  sand: ['#f3eadc', '#372f25'],
  moss: ['#e6efd4', '#2c331c'],
  mint: ['#d7f1e3', '#1b362b'],
  teal: ['#c9f3f1', '#1a3537'],
  sky: ['#ddedfb', '#1f3345'],
  lilac: ['#efe8fc', '#332a4a'],
  plum: ['#fae5fb', '#462448'],
};

/** The fill colour of a background key; an unknown key counts as "default". */
export function drawingBackgroundColor(background: string, mode: RenderMode): string {
  const pair = Object.prototype.hasOwnProperty.call(FILLS, background) ? FILLS[background]! : FILLS['default']!;
  return mode === 'dark' ? pair[1] : pair[0];
}
