// The text form of a system-wide shortcut: zero or more modifiers in the fixed order Control, Alt,
// Shift, Super, then one key, joined by "+" ("Control+Shift+KeyN"). This canonical text is the only
// form the pages store and send to the host.

export type HotkeyModifier = 'Control' | 'Alt' | 'Shift' | 'Super';
export const HOTKEY_MODIFIERS: readonly HotkeyModifier[] = ['Control', 'Alt', 'Shift', 'Super'];

const NUMPAD_DIGITS = Array.from({ length: 10 }, (_, i) => `Numpad${i}`);

/** Service keys taken as they are named by the keyboard event's `code`. */
export const NAMED_HOTKEY_KEYS: readonly string[] = [
  'PrintScreen',
  'Pause',
  'ScrollLock',
  'Insert',
  'Delete',
  'Home',
  'End',
  'PageUp',
  'PageDown',
  'ArrowUp',
  'ArrowDown',
  'ArrowLeft',
  'ArrowRight',
  'Space',
  ...NUMPAD_DIGITS,
  'NumpadAdd',
  'NumpadSubtract',
  'NumpadMultiply',
  'NumpadDivide',
  'NumpadDecimal',
];

const FUNCTION_KEY = /^F([1-9]|1[0-9]|2[0-4])$/;
const LETTER_KEY = /^Key[A-Z]$/;
const DIGIT_KEY = /^Digit[0-9]$/;

export interface Accelerator {
  readonly modifiers: ReadonlySet<HotkeyModifier>;
  readonly key: string;
}

function isHotkeyModifier(token: string): token is HotkeyModifier {
  return (HOTKEY_MODIFIERS as readonly string[]).includes(token);
}

export function isFunctionKey(key: string): boolean {
  return FUNCTION_KEY.test(key);
}

/** Whether `key` is one of the keys a shortcut may end in. */
function isSupportedHotkeyKey(key: string): boolean {
  return LETTER_KEY.test(key) || DIGIT_KEY.test(key) || isFunctionKey(key) || NAMED_HOTKEY_KEYS.includes(key);
}

export function formatAccelerator({ modifiers, key }: Accelerator): string {
  return [...HOTKEY_MODIFIERS.filter((m) => modifiers.has(m)), key].join('+');
}

/**
 * The modifiers and key of a canonical accelerator text, or null. The key is not checked against
 * the key table here (`validateAccelerator` does); the text must read back exactly as it came, so
 * modifiers out of order, repeated ones and blanks are refused.
 */
export function parseAccelerator(text: string): Accelerator | null {
  if (/\s/.test(text)) return null;
  const tokens = text.split('+');
  const key = tokens.pop() ?? '';
  if (key === '' || isHotkeyModifier(key)) return null;
  const modifiers = new Set<HotkeyModifier>();
  for (const token of tokens) {
    if (!isHotkeyModifier(token) || modifiers.has(token)) return null;
    modifiers.add(token);
  }
  const parsed = { modifiers, key };
  return formatAccelerator(parsed) === text ? parsed : null;
}

export type AcceleratorProblem = 'unsupportedKey' | 'ctrlBreak' | 'noModifier' | 'ownConflict';

export type AcceleratorCheck = { readonly ok: true } | { readonly ok: false; readonly reason: AcceleratorProblem };

/** Keys that work alone, without Control, Alt or Super. */
function worksWithoutModifier(key: string): boolean {
  return isFunctionKey(key) || key === 'PrintScreen' || key === 'Pause' || key === 'ScrollLock';
}

/**
 * Whether `text` may be a system-wide shortcut, given the other action's accelerator (or null).
 * Ctrl+Pause is refused because the system turns it into Break; Shift alone is no modifier.
 */
export function validateAccelerator(text: string, other: string | null): AcceleratorCheck {
  const parsed = parseAccelerator(text);
  if (parsed === null || !isSupportedHotkeyKey(parsed.key)) return { ok: false, reason: 'unsupportedKey' };
  if (parsed.key === 'Pause' && parsed.modifiers.has('Control')) return { ok: false, reason: 'ctrlBreak' };
  const strong = parsed.modifiers.has('Control') || parsed.modifiers.has('Alt') || parsed.modifiers.has('Super');
  if (!strong && !worksWithoutModifier(parsed.key)) return { ok: false, reason: 'noModifier' };
  if (other !== null && other === text) return { ok: false, reason: 'ownConflict' };
  return { ok: true };
}
