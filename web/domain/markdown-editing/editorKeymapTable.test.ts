import { describe, expect, it } from 'vitest';
import { editorKeymapTable, editorShortcutAccelerator, editorShortcutFor } from './editorKeymapTable';
import { latinCharOfKey, shiftedLatinKey } from './latinKey';

describe('editor shortcut accelerators', () => {
  it.each([
    ['Mod-b', 'linux', 'Control+KeyB'],
    ['Mod-b', 'windows', 'Control+KeyB'],
    ['Mod-b', 'macos', 'Super+KeyB'],
    ['Mod-Shift-1', 'linux', 'Control+Shift+Digit1'],
    ['Mod-Shift-s', 'macos', 'Shift+Super+KeyS'],
    ['Shift-Alt-Control-x', 'linux', 'Control+Alt+Shift+KeyX'],
    ['Mod-Shift--', 'linux', null],
    ['Mod-Enter', 'linux', null],
    ['Mod-Hyper-k', 'linux', 'Control+KeyK'],
  ])('%s on %s is %s', (key, platform, accelerator) => {
    expect(editorShortcutAccelerator(key, platform)).toBe(accelerator);
  });

  it('finds the table entry of an accelerator, per platform', () => {
    expect(editorShortcutFor('Control+Shift+Digit2', 'linux')).toEqual({ key: 'Mod-Shift-2', command: 'h2', label: 'editorFormat.h2' });
    expect(editorShortcutFor('Super+KeyB', 'macos')?.command).toBe('bold');
    expect(editorShortcutFor('Super+KeyB', 'linux')).toBeNull();
    expect(editorShortcutFor('Control+Alt+KeyB', 'linux')).toBeNull();
  });

  it('gives every entry but the rule and the task toggle an accelerator of its own', () => {
    const accelerators = editorKeymapTable.map((entry) => editorShortcutAccelerator(entry.key, 'linux'));
    expect(accelerators.filter((a) => a === null)).toHaveLength(2);
    const given = accelerators.filter((a) => a !== null);
    expect(new Set(given).size).toBe(given.length);
  });
});

describe('the Latin key of a press', () => {
  it.each([
    ['an ASCII letter is itself', 'b', 'KeyB', 'b'],
    ['a Cyrillic letter takes its physical key', 'и', 'KeyB', 'b'],
    ['a digit row key takes its digit', '!', 'Digit1', '1'],
    ['a printable ASCII symbol on a letter key has none', ';', 'KeyS', null],
    ['a key without a letter or digit code has none', 'ж', 'Semicolon', null],
  ])('%s', (_name, key, code, latin) => {
    expect(latinCharOfKey(key, code)).toBe(latin);
  });

  it('writes the synthetic key with Shift as upper case or the US shifted digit', () => {
    expect([shiftedLatinKey('b', false), shiftedLatinKey('b', true), shiftedLatinKey('1', true), shiftedLatinKey('0', true)]).toEqual([
      'b',
      'B',
      '!',
      ')',
    ]);
  });
});
