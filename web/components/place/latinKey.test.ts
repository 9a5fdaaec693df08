import { describe, expect, it } from 'vitest';
import { isFindShortcut, latinKey } from './latinKey';

const press = (over: Partial<Parameters<typeof isFindShortcut>[0]>) => ({
  key: 'f',
  code: 'KeyF',
  ctrlKey: true,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  ...over,
});

describe('the find shortcut', () => {
  it.each([
    ['Ctrl+F', press({}), false, true],
    ['Ctrl+F in a Cyrillic layout (key "а")', press({ key: 'а' }), false, true],
    ['Ctrl+Shift+F', press({ shiftKey: true }), false, false],
    ['Ctrl+Alt+F', press({ altKey: true }), false, false],
    ['plain F', press({ ctrlKey: false }), false, false],
    ['Cmd+F on macOS', press({ ctrlKey: false, metaKey: true }), true, true],
    ['Ctrl+G', press({ key: 'g', code: 'KeyG' }), false, false],
  ])('%s', (_name, event, mac, expected) => {
    expect(isFindShortcut(event, mac)).toBe(expected);
  });

  it('reads the physical key only for non-ASCII keys', () => {
    expect(latinKey({ key: 'F', code: 'KeyF' })).toBe('f');
    expect(latinKey({ key: 'ы', code: 'KeyS' })).toBe('s');
    expect(latinKey({ key: 'Enter', code: 'Enter' })).toBe('enter');
  });
});
