import { describe, expect, it } from 'vitest';
import { workspaceShortcutOf, type ShortcutPress } from './workspaceShortcut';

const press = (key: string, code: string, mods: string = ''): ShortcutPress => ({
  key,
  code,
  ctrlKey: mods.includes('ctrl'),
  metaKey: mods.includes('meta'),
  altKey: mods.includes('alt'),
  shiftKey: mods.includes('shift'),
});

describe('workspaceShortcutOf', () => {
  it.each([
    ['Ctrl+\\ by key', press('\\', 'Backslash', 'ctrl'), false, 'split'],
    ['Ctrl+\\ by code on a layout without a backslash there', press('ё', 'Backslash', 'ctrl'), false, 'split'],
    ['Ctrl+\\ by key on another key position', press('\\', 'IntlBackslash', 'ctrl'), false, 'split'],
    ['Cmd+\\ on macOS', press('\\', 'Backslash', 'meta'), true, 'split'],
    ['Ctrl+\\ on macOS is not the split', press('\\', 'Backslash', 'ctrl'), true, null],
    ['Ctrl+Shift+\\', press('|', 'Backslash', 'ctrl shift'), false, null],
    ['Ctrl+Alt+\\', press('\\', 'Backslash', 'ctrl alt'), false, null],
    ['a bare backslash', press('\\', 'Backslash'), false, null],
    ['Alt+Left', press('ArrowLeft', 'ArrowLeft', 'alt'), false, 'back'],
    ['Alt+Right', press('ArrowRight', 'ArrowRight', 'alt'), false, 'forward'],
    ['Ctrl+Alt+Left', press('ArrowLeft', 'ArrowLeft', 'ctrl alt'), false, null],
    ['Alt+Shift+Right', press('ArrowRight', 'ArrowRight', 'alt shift'), false, null],
    ['Alt+Cmd+Left', press('ArrowLeft', 'ArrowLeft', 'alt meta'), true, null],
    ['a bare Left', press('ArrowLeft', 'ArrowLeft'), false, null],
    ['Ctrl+F', press('f', 'KeyF', 'ctrl'), false, 'find'],
    ['Ctrl+F in a Cyrillic layout', press('а', 'KeyF', 'ctrl'), false, 'find'],
    ['Cmd+F on macOS', press('f', 'KeyF', 'meta'), true, 'find'],
    ['Ctrl+Shift+F', press('F', 'KeyF', 'ctrl shift'), false, null],
    ['Ctrl+Alt+F', press('f', 'KeyF', 'ctrl alt'), false, null],
  ])('%s', (_, event, mac, expected) => {
    expect(workspaceShortcutOf(event, mac)).toBe(expected);
  });
});
