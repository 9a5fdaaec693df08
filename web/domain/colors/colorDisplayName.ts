// How a colour is named and painted: the style class of each key, and the name views show (the
// user's own name, else the built-in one of the active language, else the key itself).

import { isColorKey, type ColorKey } from './colorKeys';

/** The user's names by colour key; a key without an entry has none. */
export type ColorDisplayNames = Readonly<Partial<Record<ColorKey, string>>>;

export type TranslateKey = (key: string) => string;

const CLASS_NAMES: Readonly<Record<ColorKey, string>> = {
  default: 'cDefault',
  gray: 'cGray',
  yellow: 'cYellow',
  coral: 'cCoral',
  cherry: 'cCherry',
  sand: 'cSand',
  moss: 'cMoss',
  mint: 'cMint',
  teal: 'cTeal',
  sky: 'cSky',
  lilac: 'cLilac',
  plum: 'cPlum',
};

/** The class that paints the key's card colour; anything that is not a key paints as "default". */
export function colorClassName(key: unknown): string {
  return isColorKey(key) ? CLASS_NAMES[key] : CLASS_NAMES.default;
}

/** A colour of its own (not the default look). */
export function hasColor(key: unknown): boolean {
  return colorClassName(key) !== CLASS_NAMES.default;
}

const BUILT_IN_PREFIX = 'colors.names.';

export function colorDisplayName(displayNames: ColorDisplayNames, t: TranslateKey, key: string): string {
  const own = isColorKey(key) ? displayNames[key] : undefined;
  if (own !== undefined && own !== '') return own;
  const builtIn = t(BUILT_IN_PREFIX + key);
  // A missing text comes back as its key.
  if (typeof builtIn === 'string' && builtIn !== '' && !builtIn.startsWith(BUILT_IN_PREFIX)) return builtIn;
  return key;
}
