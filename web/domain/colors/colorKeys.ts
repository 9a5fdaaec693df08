// The twelve colour keys a note, task, drawing or saved filter carries ("default" first). The theme
// holds the palette of each key; the data layer checks and stores the keys.

import { COLOR_KEYS, type ColorKey } from '../../platform/theme/tokens';

export { COLOR_KEYS, type ColorKey };

const COLOR_KEY_SET: ReadonlySet<string> = new Set(COLOR_KEYS);

export function isColorKey(value: unknown): value is ColorKey {
  return typeof value === 'string' && COLOR_KEY_SET.has(value);
}

/** `${tag}: unknown colour key "…" — must be one of default, gray, …` unless `color` is a key. */
export function requireColorKey(tag: string, color: unknown): asserts color is ColorKey {
  if (!isColorKey(color)) {
    throw new Error(`${tag}: unknown colour key ${JSON.stringify(color)} — must be one of ${COLOR_KEYS.join(', ')}`);
  }
}
