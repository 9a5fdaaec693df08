// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  claimHeldKeys,
  heldKeysHandedTo,
  holdingKeys,
  holdKeys,
  holdKeysFromPress,
  noteTakesNoKeys,
  onHeldKeysHandedOver,
  receiveKeysTypedBeforePress,
} from './heldKeys';

afterEach(() => {
  claimHeldKeys();
  vi.useRealTimers();
  document.body.replaceChildren();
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
    holdKeys();
    const event = keyDown(init);
    document.body.removeEventListener('keydown', reachedPage);
    expect(event.defaultPrevented).toBe(held);
    expect(reachedPage).toHaveBeenCalledTimes(held ? 0 : 1);
    expect(claimHeldKeys().map((k) => k.key)).toEqual(held ? [init.key] : []);
  });

  it('hands the keys over once, in order, and then lets keys through again', () => {
    holdKeys();
    keyDown({ key: 'H', code: 'KeyH', shiftKey: true });
    keyDown({ key: 'i', code: 'KeyI' });
    expect(claimHeldKeys()).toEqual([
      { key: 'H', code: 'KeyH', shiftKey: true },
      { key: 'i', code: 'KeyI', shiftKey: false },
    ]);
    expect(claimHeldKeys()).toEqual([]);
    expect(keyDown({ key: 'x', code: 'KeyX' }).defaultPrevented).toBe(false);
  });

  it.each([
    ['a pointer press elsewhere', () => document.body.dispatchEvent(new Event('pointerdown', { bubbles: true }))],
    ['Escape', () => keyDown({ key: 'Escape', code: 'Escape' })],
    ['a failed create', (hold: { cancel(): void }) => hold.cancel()],
    ['the note it waits for showing it takes no keys', () => noteTakesNoKeys('n1')],
  ])('%s ends the hold and drops the keys', (_name, end) => {
    const hold = holdKeys({ noteId: 'n1' });
    keyDown({ key: 'a', code: 'KeyA' });
    end(hold);
    expect(holdingKeys()).toBe(false);
    expect(claimHeldKeys()).toEqual([]);
  });

  it('a second "New note" keeps what the first one held; the first one\'s failure ends nothing after a claim', () => {
    const first = holdKeys();
    keyDown({ key: 'a', code: 'KeyA' });
    holdKeys();
    keyDown({ key: 'b', code: 'KeyB' });
    expect(claimHeldKeys().map((k) => k.key)).toEqual(['a', 'b']);
    const third = holdKeys();
    first.cancel();
    expect(holdingKeys()).toBe(true);
    third.cancel();
    expect(holdingKeys()).toBe(false);
  });

  it('holds on, however long the editor takes, until it claims the keys', () => {
    vi.useFakeTimers();
    holdKeys();
    keyDown({ key: 'a', code: 'KeyA' });
    vi.advanceTimersByTime(60 * 60 * 1000);
    keyDown({ key: 'b', code: 'KeyB' });
    expect(holdingKeys()).toBe(true);
    expect(claimHeldKeys().map((k) => k.key)).toEqual(['a', 'b']);
  });

  it('a note that does take no keys leaves a hold for another note alone', () => {
    holdKeys({ noteId: 'n1' });
    noteTakesNoKeys('n2');
    expect(holdingKeys()).toBe(true);
  });
});

describe('holding from the press of "New note"', () => {
  function button(): HTMLButtonElement {
    const element = document.createElement('button');
    element.append(document.createElement('span'));
    document.body.append(element);
    return element;
  }

  function pointer(type: 'pointerdown' | 'pointerup', target: Element, init: { button?: number } = {}): void {
    const event = new MouseEvent(type, { bubbles: true, button: init.button ?? 0 });
    target.dispatchEvent(event);
  }

  it('keys after the press never reach the editor that has the focus, and the click keeps them', () => {
    const editor = document.createElement('div');
    editor.tabIndex = 0;
    document.body.append(editor);
    editor.focus();
    const reachedEditor = vi.fn();
    editor.addEventListener('keydown', reachedEditor);
    const newNote = button();
    newNote.addEventListener('pointerdown', (event) => holdKeysFromPress(event));
    pointer('pointerdown', newNote.firstElementChild!);
    editor.dispatchEvent(new KeyboardEvent('keydown', { key: 'q', code: 'KeyQ', bubbles: true, cancelable: true }));
    pointer('pointerup', newNote.firstElementChild!);
    holdKeys();
    editor.dispatchEvent(new KeyboardEvent('keydown', { key: 'r', code: 'KeyR', bubbles: true, cancelable: true }));
    expect(reachedEditor).not.toHaveBeenCalled();
    expect(claimHeldKeys().map((k) => k.key)).toEqual(['q', 'r']);
  });

  it.each([
    ['released off the button: no click follows', (newNote: Element) => pointer('pointerup', newNote.parentElement!)],
    [
      'released on it, but no click came in the same task',
      (newNote: Element) => {
        pointer('pointerup', newNote);
        vi.runAllTimers();
      },
    ],
  ])('a press %s ends the hold', (_name, release) => {
    vi.useFakeTimers();
    const newNote = button();
    newNote.addEventListener('pointerdown', (event) => holdKeysFromPress(event));
    pointer('pointerdown', newNote);
    expect(holdingKeys()).toBe(true);
    release(newNote);
    expect(holdingKeys()).toBe(false);
  });

  // A key typed before the press that reaches the page after it: the event is made before the
  // press (its time stamp is earlier) and dispatched after it. The clock moves on between events.
  const typedKey = (key: string) => {
    vi.advanceTimersByTime(1);
    const event = new KeyboardEvent('keydown', { key, code: `Key${key.toUpperCase()}`, bubbles: true, cancelable: true });
    vi.advanceTimersByTime(1);
    return event;
  };

  it('keys typed before the press that come after it go into the editor that had the keyboard, before and after the new editor takes the hold', () => {
    vi.useFakeTimers();
    const editor = document.createElement('div');
    editor.tabIndex = 0;
    document.body.append(editor);
    editor.focus();
    const typedBefore: string[] = [];
    const stopReceiving = receiveKeysTypedBeforePress((element) => (element === editor ? (key) => typedBefore.push(key.key) > 0 : null));
    const [early, late] = [typedKey('e'), typedKey('l')];
    const newNote = button();
    newNote.addEventListener('pointerdown', (event) => holdKeysFromPress(event));
    pointer('pointerdown', newNote);
    newNote.focus();
    const reachedButton = vi.fn();
    newNote.addEventListener('keydown', reachedButton);
    newNote.dispatchEvent(early);
    holdKeys();
    expect(claimHeldKeys()).toEqual([]);
    newNote.dispatchEvent(late);
    stopReceiving();
    expect(typedBefore).toEqual(['e', 'l']);
    expect([early.defaultPrevented, late.defaultPrevented]).toEqual([true, true]);
    expect(reachedButton).not.toHaveBeenCalled();
    // A key typed after the press goes where the keyboard is now.
    expect(newNote.dispatchEvent(typedKey('a'))).toBe(true);
    expect(reachedButton).toHaveBeenCalledTimes(1);
  });

  it('a key typed before the press goes on to the editor while that still has the keyboard', () => {
    vi.useFakeTimers();
    const editor = document.createElement('div');
    editor.tabIndex = 0;
    document.body.append(editor);
    editor.focus();
    const reachedEditor = vi.fn();
    editor.addEventListener('keydown', reachedEditor);
    const early = typedKey('e');
    const newNote = button();
    newNote.addEventListener('pointerdown', (event) => holdKeysFromPress(event));
    pointer('pointerdown', newNote);
    editor.dispatchEvent(early);
    expect(early.defaultPrevented).toBe(false);
    expect(reachedEditor).toHaveBeenCalledTimes(1);
    expect(claimHeldKeys()).toEqual([]);
  });

  it('a press of another button than the primary one holds nothing', () => {
    const newNote = button();
    newNote.addEventListener('pointerdown', (event) => holdKeysFromPress(event));
    pointer('pointerdown', newNote, { button: 2 });
    expect(holdingKeys()).toBe(false);
  });
});

describe('holding the keys while a closed panel hands the focus on', () => {
  it("waits for the named note's editor, which takes the keys although its note is not new", () => {
    const handedOver = vi.fn();
    const stop = onHeldKeysHandedOver(handedOver);
    const hold = holdKeys();
    keyDown({ key: 'k', code: 'KeyK' });
    expect(heldKeysHandedTo('n2')).toBe(false);
    hold.handTo('n2');
    stop();
    expect(handedOver).toHaveBeenCalledTimes(1);
    expect(heldKeysHandedTo('n2')).toBe(true);
    noteTakesNoKeys('n2');
    expect(holdingKeys()).toBe(true);
    expect(claimHeldKeys().map((k) => k.key)).toEqual(['k']);
    expect(heldKeysHandedTo('n2')).toBe(false);
  });

  it('a hold that another one replaced is not handed on', () => {
    const first = holdKeys({ target: window });
    first.cancel();
    const second = holdKeys();
    first.handTo('n1');
    expect(heldKeysHandedTo('n1')).toBe(false);
    second.cancel();
  });

  // The question before a close opens while the hold is on: what is typed in it answers it.
  it.each([
    ['a letter', { key: 'x', code: 'KeyX' }],
    ['Enter', { key: 'Enter', code: 'Enter' }],
    ['Space', { key: ' ', code: 'Space' }],
    ['Backspace', { key: 'Backspace', code: 'Backspace' }],
  ] as const)("%s pressed in a dialog that opened meanwhile is the dialog's, keydown and keyup", (_name, init) => {
    const dialog = document.createElement('section');
    dialog.setAttribute('role', 'dialog');
    dialog.setAttribute('aria-modal', 'true');
    const keep = document.createElement('button');
    dialog.append(keep);
    document.body.append(dialog);
    const reached = vi.fn();
    keep.addEventListener('keydown', reached);
    keep.addEventListener('keyup', reached);
    holdKeys();
    keyDown({ key: 'a', code: 'KeyA' });
    const down = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
    const up = new KeyboardEvent('keyup', { bubbles: true, cancelable: true, ...init });
    keep.dispatchEvent(down);
    keep.dispatchEvent(up);
    expect([down.defaultPrevented, up.defaultPrevented, reached.mock.calls.length]).toEqual([false, false, 2]);
    expect(claimHeldKeys().map((k) => k.key)).toEqual(['a']);
  });
});
