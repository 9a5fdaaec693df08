// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { claimNewNoteKeys, HOLD_LIMIT_MS, holdingNewNoteKeys, holdNewNoteKeys } from './newNoteKeys';

afterEach(() => {
  claimNewNoteKeys();
  vi.useRealTimers();
});

function keyDown(init: KeyboardEventInit): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  document.body.dispatchEvent(event);
  return event;
}

describe('holding the keys typed after "New note"', () => {
  it.each([
    ['a letter', { key: 'a', code: 'KeyA' }, true],
    ['a Cyrillic letter', { key: 'ж', code: 'Semicolon' }, true],
    ['a capital with Shift', { key: 'A', code: 'KeyA', shiftKey: true }, true],
    ['Space, which would press the focused button again', { key: ' ', code: 'Space' }, true],
    ['Enter, likewise', { key: 'Enter', code: 'Enter' }, true],
    ['Backspace', { key: 'Backspace', code: 'Backspace' }, true],
    ['an emoji of two code units', { key: '😀', code: '' }, true],
    ['a shortcut with Ctrl', { key: 's', code: 'KeyS', ctrlKey: true }, false],
    ['a shortcut with Alt', { key: 'ArrowLeft', code: 'ArrowLeft', altKey: true }, false],
    ['an arrow', { key: 'ArrowDown', code: 'ArrowDown' }, false],
    ['Tab', { key: 'Tab', code: 'Tab' }, false],
    ['Shift alone', { key: 'Shift', code: 'ShiftLeft' }, false],
    ['a key of an input method composition', { key: 'a', code: 'KeyA', isComposing: true }, false],
  ] as const)('%s: held %s', (_name, init, held) => {
    const reachedPage = vi.fn();
    document.body.addEventListener('keydown', reachedPage);
    holdNewNoteKeys();
    const event = keyDown(init);
    document.body.removeEventListener('keydown', reachedPage);
    expect(event.defaultPrevented).toBe(held);
    expect(reachedPage).toHaveBeenCalledTimes(held ? 0 : 1);
    expect(claimNewNoteKeys().map((k) => k.key)).toEqual(held ? [init.key] : []);
  });

  it('hands the keys over once, in order, and then lets keys through again', () => {
    holdNewNoteKeys();
    keyDown({ key: 'H', code: 'KeyH', shiftKey: true });
    keyDown({ key: 'i', code: 'KeyI' });
    expect(claimNewNoteKeys()).toEqual([
      { key: 'H', code: 'KeyH', shiftKey: true },
      { key: 'i', code: 'KeyI', shiftKey: false },
    ]);
    expect(claimNewNoteKeys()).toEqual([]);
    expect(keyDown({ key: 'x', code: 'KeyX' }).defaultPrevented).toBe(false);
  });

  it.each([
    ['a pointer press elsewhere', () => document.body.dispatchEvent(new Event('pointerdown', { bubbles: true }))],
    ['Escape', () => keyDown({ key: 'Escape', code: 'Escape' })],
    ['a failed create', (hold: { cancel(): void }) => hold.cancel()],
    ['the time limit', () => vi.advanceTimersByTime(HOLD_LIMIT_MS)],
  ])('%s ends the hold and drops the keys', (_name, end) => {
    vi.useFakeTimers();
    const hold = holdNewNoteKeys();
    keyDown({ key: 'a', code: 'KeyA' });
    end(hold);
    expect(holdingNewNoteKeys()).toBe(false);
    expect(claimNewNoteKeys()).toEqual([]);
  });

  it('a second "New note" keeps what the first one held; the first one\'s failure ends nothing after a claim', () => {
    const first = holdNewNoteKeys();
    keyDown({ key: 'a', code: 'KeyA' });
    holdNewNoteKeys();
    keyDown({ key: 'b', code: 'KeyB' });
    expect(claimNewNoteKeys().map((k) => k.key)).toEqual(['a', 'b']);
    const third = holdNewNoteKeys();
    first.cancel();
    expect(holdingNewNoteKeys()).toBe(true);
    third.cancel();
    expect(holdingNewNoteKeys()).toBe(false);
  });
});
