// How a shortcut is shown to the user: "Ctrl+Shift+N" in the Windows style, "⇧⌘N" on macOS.

import { HOTKEY_MODIFIERS, parseAccelerator, type HotkeyModifier } from './accelerator';

export type HotkeyPlatform = 'windows' | 'macos';

const MODIFIER_LABELS: Readonly<Record<HotkeyPlatform, Readonly<Record<HotkeyModifier, string>>>> = {
  windows: { Control: 'Ctrl', Alt: 'Alt', Shift: 'Shift', Super: 'Win' },
  macos: { Control: '⌃', Alt: '⌥', Shift: '⇧', Super: '⌘' },
};

const KEY_LABELS: Readonly<Record<string, string>> = {
  ArrowUp: '↑',
  ArrowDown: '↓',
  ArrowLeft: '←',
  ArrowRight: '→',
  NumpadAdd: 'Num+',
  NumpadSubtract: 'Num\u2212',
  NumpadMultiply: 'Num*',
  NumpadDivide: 'Num/',
  NumpadDecimal: 'Num.',
};

function keyLabel(key: string): string {
  const fixed = KEY_LABELS[key];
  if (fixed !== undefined) return fixed;
  if (/^Key[A-Z]$/.test(key)) return key.slice(3);
  if (/^Digit[0-9]$/.test(key)) return key.slice(5);
  if (/^Numpad[0-9]$/.test(key)) return `Num${key.slice(6)}`;
  return key;
}

const joiner = (platform: HotkeyPlatform) => (platform === 'macos' ? '' : '+');

/** The labels of the modifiers present and of the key; a text that does not parse is one part. */
export function acceleratorParts(text: string, platform: HotkeyPlatform): string[] {
  const parsed = parseAccelerator(text);
  if (parsed === null) return [text];
  const labels = MODIFIER_LABELS[platform];
  return [...HOTKEY_MODIFIERS.filter((m) => parsed.modifiers.has(m)).map((m) => labels[m]), keyLabel(parsed.key)];
}

export function displayAccelerator(text: string, platform: HotkeyPlatform): string {
  return acceleratorParts(text, platform).join(joiner(platform));
}

/** The prompt while modifiers are held during recording ("Ctrl+Shift+…", "⌃⇧…"); "" with none. */
export function heldModifiersPrompt(modifiers: ReadonlySet<HotkeyModifier>, platform: HotkeyPlatform): string {
  const held = HOTKEY_MODIFIERS.filter((m) => modifiers.has(m)).map((m) => MODIFIER_LABELS[platform][m]);
  if (held.length === 0) return '';
  return platform === 'macos' ? `${held.join('')}…` : `${held.join('+')}+…`;
}
