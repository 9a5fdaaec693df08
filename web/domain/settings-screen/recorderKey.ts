// What one keyboard event means while the shortcut recorder listens.

import { formatAccelerator, isFunctionKey, NAMED_HOTKEY_KEYS, type HotkeyModifier } from './accelerator';

export interface RecorderKeyEvent {
  readonly type: string;
  readonly key: string;
  readonly code: string;
  readonly ctrlKey: boolean;
  readonly altKey: boolean;
  readonly shiftKey: boolean;
  readonly metaKey: boolean;
}

export type RecorderKey =
  | { readonly kind: 'ignore' }
  | { readonly kind: 'pending'; readonly modifiers: ReadonlySet<HotkeyModifier> }
  | { readonly kind: 'cancel' }
  | { readonly kind: 'disable' }
  | { readonly kind: 'unsupported' }
  | { readonly kind: 'candidate'; readonly accelerator: string };

const MODIFIER_CODE = /^(Control|Shift|Alt|Meta|OS)(Left|Right)?$/;
const MODIFIER_KEYS = new Set(['Control', 'Shift', 'Alt', 'Meta', 'OS']);

function heldModifiers(event: RecorderKeyEvent): Set<HotkeyModifier> {
  const held = new Set<HotkeyModifier>();
  if (event.ctrlKey) held.add('Control');
  if (event.altKey) held.add('Alt');
  if (event.shiftKey) held.add('Shift');
  if (event.metaKey) held.add('Super');
  return held;
}

function isModifierEvent(event: RecorderKeyEvent): boolean {
  return MODIFIER_CODE.test(event.code) || MODIFIER_KEYS.has(event.key);
}

const isPrintableAscii = (key: string) => key.length === 1 && key >= ' ' && key <= '~';

/**
 * The key's name in a shortcut: service and function keys by their physical `code`; a letter or
 * digit by the Latin character typed, or by the physical key when the layout types no ASCII
 * character (so Ctrl+Shift+N on a Cyrillic layout still records KeyN).
 */
function keyNameOf(event: RecorderKeyEvent): string | null {
  if (NAMED_HOTKEY_KEYS.includes(event.code) || isFunctionKey(event.code)) return event.code;
  let char: string | null = null;
  if (/^[A-Za-z0-9]$/.test(event.key)) char = event.key.toLowerCase();
  else if (/^Digit[0-9]$/.test(event.code)) char = event.code.slice(5);
  else if (/^Key[A-Z]$/.test(event.code) && !isPrintableAscii(event.key)) char = event.code.slice(3).toLowerCase();
  if (char === null) return null;
  return /[0-9]/.test(char) ? `Digit${char}` : `Key${char.toUpperCase()}`;
}

export function classifyRecorderKey(event: RecorderKeyEvent): RecorderKey {
  const modifiers = heldModifiers(event);
  if (event.type === 'keyup') {
    // PrintScreen and Pause often reach the page only as a key-up.
    if (event.code === 'PrintScreen' || event.code === 'Pause') {
      return { kind: 'candidate', accelerator: formatAccelerator({ modifiers, key: event.code }) };
    }
    return isModifierEvent(event) ? { kind: 'pending', modifiers } : { kind: 'ignore' };
  }
  if (event.type !== 'keydown') return { kind: 'ignore' };
  if (isModifierEvent(event)) return { kind: 'pending', modifiers };
  if (event.key === 'Escape' || event.code === 'Escape') return { kind: 'cancel' };
  if ((event.key === 'Backspace' || event.code === 'Backspace') && modifiers.size === 0) return { kind: 'disable' };
  const key = keyNameOf(event);
  if (key === null) return { kind: 'unsupported' };
  return { kind: 'candidate', accelerator: formatAccelerator({ modifiers, key }) };
}
