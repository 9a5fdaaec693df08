// The zoom menu's own-percent field. Only digits, ".", "," and "-" count; the first "," is a
// decimal point. One rule decides every input: a field left empty asks for 0 % (which the clamp
// makes the smallest zoom), and any other text must leave a plain number behind — text with
// nothing usable in it ("abc") or a malformed number ("1-2") changes nothing.

import { clampZoom } from './zoom';

const DECIMAL = /^-?(\d+\.?\d*|\.\d+)$/;

/** The zoom the text asks for, or null when it asks for none. */
export function parseCustomZoom(text: string): number | null {
  if (text.trim() === '') return clampZoom(0);
  const kept = text.replace(/[^0-9.,-]/g, '').replace(',', '.');
  if (!DECIMAL.test(kept)) return null;
  const value = Number(kept);
  return Number.isFinite(value) ? clampZoom(value) : null;
}
