import { describe, expect, it } from 'vitest';
import { formatAccelerator, parseAccelerator, validateAccelerator } from './accelerator';
import { acceleratorParts, displayAccelerator, heldModifiersPrompt } from './hotkeyDisplay';
import { parseHotkeyPreference } from './hotkeyPreference';
import { classifyRecorderKey, type RecorderKeyEvent } from './recorderKey';

describe('accelerator texts', () => {
  it.each<[string, string | null]>([
    ['Control+Shift+KeyN', 'Control+Shift+KeyN'],
    ['KeyN', 'KeyN'],
    ['Alt+F4', 'Alt+F4'],
    ['Shift+Control+KeyN', null], // modifiers out of order
    ['Control+Control+KeyN', null],
    ['Control+Shift+KeyN ', null],
    ['Control + KeyN', null],
    ['Control+', null],
    ['Control+Shift', null],
    ['Ctrl+KeyN', null],
    ['', null],
  ])('%s parses back to %s', (text, canonical) => {
    const parsed = parseAccelerator(text);
    expect(parsed === null ? null : formatAccelerator(parsed)).toBe(canonical);
  });

  it.each<[string, string | null, string]>([
    ['Control+Shift+KeyN', null, 'ok'],
    ['Shift+KeyA', null, 'noModifier'],
    ['KeyN', null, 'noModifier'],
    ['F5', null, 'ok'],
    ['PrintScreen', null, 'ok'],
    ['Pause', null, 'ok'],
    ['ScrollLock', null, 'ok'],
    ['Shift+Home', null, 'noModifier'],
    ['Control+Pause', null, 'ctrlBreak'],
    ['Alt+Pause', null, 'ok'],
    ['Control+Backspace', null, 'unsupportedKey'],
    ['Control+F25', null, 'unsupportedKey'],
    ['Super+Numpad7', null, 'ok'],
    ['Shift+Control+KeyN', null, 'unsupportedKey'],
    ['Control+Shift+KeyN', 'Control+Shift+KeyN', 'ownConflict'],
    ['Control+Shift+KeyM', 'Control+Shift+KeyN', 'ok'],
  ])('validating %s against %s gives %s', (text, other, expected) => {
    const check = validateAccelerator(text, other);
    expect(check.ok ? 'ok' : check.reason).toBe(expected);
  });

  it.each<[string | null, string]>([
    [null, 'default'],
    ['none', 'none'],
    ['Control+Alt+KeyK', 'Control+Alt+KeyK'],
    ['Shift+Control+KeyN', 'default'],
    ['Control+Shift+KeyN ', 'default'],
    ['KeyN', 'default'],
    ['None', 'default'],
  ])('the stored preference %s reads %s', (stored, expected) => {
    expect(parseHotkeyPreference(stored)).toBe(expected);
  });
});

describe('showing an accelerator', () => {
  it.each<[string, 'windows' | 'macos', string, string[]]>([
    ['Control+Shift+KeyN', 'windows', 'Ctrl+Shift+N', ['Ctrl', 'Shift', 'N']],
    ['Shift+Super+KeyN', 'macos', '⇧⌘N', ['⇧', '⌘', 'N']],
    ['Control+Alt+Shift+Super+Digit2', 'windows', 'Ctrl+Alt+Shift+Win+2', ['Ctrl', 'Alt', 'Shift', 'Win', '2']],
    ['Alt+ArrowLeft', 'windows', 'Alt+←', ['Alt', '←']],
    ['Control+NumpadSubtract', 'windows', 'Ctrl+Num\u2212', ['Ctrl', 'Num\u2212']],
    ['Control+Numpad3', 'macos', '⌃Num3', ['⌃', 'Num3']],
    ['PrintScreen', 'windows', 'PrintScreen', ['PrintScreen']],
    ['not an accelerator', 'windows', 'not an accelerator', ['not an accelerator']],
  ])('%s in the %s style', (text, platform, display, parts) => {
    expect(displayAccelerator(text, platform)).toBe(display);
    expect(acceleratorParts(text, platform)).toEqual(parts);
  });

  it('prompts with the held modifiers', () => {
    expect(heldModifiersPrompt(new Set(['Shift', 'Control']), 'windows')).toBe('Ctrl+Shift+…');
    expect(heldModifiersPrompt(new Set(['Shift', 'Control']), 'macos')).toBe('⌃⇧…');
    expect(heldModifiersPrompt(new Set(), 'windows')).toBe('');
  });
});

describe('classifying keys while recording', () => {
  const key = (type: string, key: string, code: string, mods = ''): RecorderKeyEvent => ({
    type,
    key,
    code,
    ctrlKey: mods.includes('c'),
    altKey: mods.includes('a'),
    shiftKey: mods.includes('s'),
    metaKey: mods.includes('m'),
  });
  const describeResult = (event: RecorderKeyEvent) => {
    const r = classifyRecorderKey(event);
    if (r.kind === 'candidate') return `candidate ${r.accelerator}`;
    if (r.kind === 'pending') return `pending ${[...r.modifiers].sort().join(',')}`;
    return r.kind;
  };

  it.each<[string, RecorderKeyEvent, string]>([
    ['a Latin letter with modifiers', key('keydown', 'N', 'KeyN', 'cs'), 'candidate Control+Shift+KeyN'],
    ['a Cyrillic layout records the physical key', key('keydown', 'Т', 'KeyN', 'cs'), 'candidate Control+Shift+KeyN'],
    ['a Latin layout follows the character typed', key('keydown', 'z', 'KeyY', 'c'), 'candidate Control+KeyZ'],
    ['a shifted digit by its code', key('keydown', '@', 'Digit2', 'cs'), 'candidate Control+Shift+Digit2'],
    ['a printable ASCII punctuation is not a letter', key('keydown', ';', 'KeyJ', 'c'), 'unsupported'],
    ['a function key alone', key('keydown', 'F5', 'F5'), 'candidate F5'],
    ['PrintScreen by its code', key('keydown', 'PrintScreen', 'PrintScreen', 'a'), 'candidate Alt+PrintScreen'],
    ['an arrow', key('keydown', 'ArrowLeft', 'ArrowLeft', 'a'), 'candidate Alt+ArrowLeft'],
    ['a modifier press is pending', key('keydown', 'Control', 'ControlLeft', 'c'), 'pending Control'],
    ['the OS key is a modifier', key('keydown', 'Meta', 'OSLeft', 'm'), 'pending Super'],
    ['Escape cancels', key('keydown', 'Escape', 'Escape', 'c'), 'cancel'],
    ['Backspace alone turns off', key('keydown', 'Backspace', 'Backspace'), 'disable'],
    ['Shift+Backspace is unsupported', key('keydown', 'Backspace', 'Backspace', 's'), 'unsupported'],
    ['Tab is unsupported', key('keydown', 'Tab', 'Tab', 'c'), 'unsupported'],
    ['a key-up of PrintScreen records', key('keyup', 'PrintScreen', 'PrintScreen'), 'candidate PrintScreen'],
    ['a key-up of Pause records with the held modifiers', key('keyup', 'Pause', 'Pause', 'a'), 'candidate Alt+Pause'],
    ['a modifier key-up is pending with what is still held', key('keyup', 'Shift', 'ShiftLeft', 'c'), 'pending Control'],
    ['another key-up is ignored', key('keyup', 'n', 'KeyN', 'c'), 'ignore'],
  ])('%s', (_name, event, expected) => {
    expect(describeResult(event)).toBe(expected);
  });
});
