// Shortcuts on non-Latin keyboard layouts: the Latin character of the physical key, so that
// Ctrl plus the key carrying B in the Latin layout is Ctrl+B on a Russian layout too.

const US_SHIFTED_DIGITS = ')!@#$%^&*(';

const isAsciiLetterOrDigit = (key: string) => /^[A-Za-z0-9]$/.test(key);
const isPrintableAscii = (key: string) => key.length === 1 && key >= ' ' && key <= '~';

/**
 * The Latin character of a key press: the key itself when it is an ASCII letter or digit; else
 * the digit of a `Digit…` code; else the letter of a `Key…` code when the produced key is not
 * printable ASCII. Null when there is none.
 */
export function latinCharOfKey(key: string, code: string): string | null {
  if (isAsciiLetterOrDigit(key)) return key;
  const digit = /^Digit([0-9])$/.exec(code);
  if (digit) return digit[1] ?? null;
  const letter = /^Key([A-Z])$/.exec(code);
  if (letter && !isPrintableAscii(key)) return (letter[1] ?? '').toLowerCase();
  return null;
}

/** The key a synthetic press carries: upper case with Shift, a digit as its US shifted symbol. */
export function shiftedLatinKey(latin: string, shift: boolean): string {
  if (!shift) return latin;
  if (/^[0-9]$/.test(latin)) return US_SHIFTED_DIGITS.charAt(Number(latin));
  return latin.toUpperCase();
}
