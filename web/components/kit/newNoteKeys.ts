// Keys typed right after "New note", before the new note's editor exists or can be written to.
// Without a hold they would be lost, and Space or Enter on the still-focused button would even
// press it again. While a hold is on, text keys, Enter and Backspace are kept here in order; the
// editor that opens the new note claims them and types them in. A press of the pointer, Escape or
// the time limit ends the hold and drops what it kept.

export interface HeldKey {
  readonly key: string;
  readonly code: string;
  readonly shiftKey: boolean;
}

export interface KeyHold {
  /** Ends the hold and drops its keys (creating the note failed). */
  cancel(): void;
}

/** Held keys no editor claims within this time are dropped. */
export const HOLD_LIMIT_MS = 5000;

const NAMED_KEYS: ReadonlySet<string> = new Set(['Enter', 'Backspace']);

interface Hold {
  readonly keys: HeldKey[];
  readonly target: Window;
  timer: ReturnType<typeof setTimeout> | null;
}

let current: Hold | null = null;

/** A press the hold keeps: one character without a command modifier, Enter or Backspace. */
function isHeld(event: KeyboardEvent): boolean {
  if (event.isComposing || event.ctrlKey || event.metaKey || event.altKey) return false;
  return [...event.key].length === 1 || NAMED_KEYS.has(event.key);
}

function onKeyDown(event: KeyboardEvent): void {
  const hold = current;
  if (hold === null) return;
  if (event.key === 'Escape') {
    stop();
    return;
  }
  if (!isHeld(event)) return;
  event.preventDefault();
  event.stopPropagation();
  hold.keys.push({ key: event.key, code: event.code, shiftKey: event.shiftKey });
}

/** The release of a kept key must not press a focused button either. */
function onKeyUp(event: KeyboardEvent): void {
  if (current === null || !isHeld(event)) return;
  event.preventDefault();
  event.stopPropagation();
}

function onPointerDown(): void {
  stop();
}

function stop(): HeldKey[] {
  const hold = current;
  if (hold === null) return [];
  current = null;
  if (hold.timer !== null) clearTimeout(hold.timer);
  hold.target.removeEventListener('keydown', onKeyDown, true);
  hold.target.removeEventListener('keyup', onKeyUp, true);
  hold.target.removeEventListener('pointerdown', onPointerDown, true);
  return hold.keys;
}

/**
 * Starts holding the keys typed in this window until a new note's editor claims them. A second
 * "New note" while a hold is on keeps the keys already held and restarts the time limit.
 */
export function holdNewNoteKeys(target: Window = window): KeyHold {
  let hold = current;
  if (hold === null || hold.target !== target) {
    stop();
    hold = { keys: [], target, timer: null };
    current = hold;
    target.addEventListener('keydown', onKeyDown, true);
    target.addEventListener('keyup', onKeyUp, true);
    target.addEventListener('pointerdown', onPointerDown, true);
  }
  if (hold.timer !== null) clearTimeout(hold.timer);
  hold.timer = setTimeout(stop, HOLD_LIMIT_MS);
  const mine = hold;
  return {
    cancel() {
      if (current === mine) stop();
    },
  };
}

/** Ends the hold and hands over the keys it kept, in the order they were typed. */
export function claimNewNoteKeys(): readonly HeldKey[] {
  return stop();
}

/** A hold is on. */
export function holdingNewNoteKeys(): boolean {
  return current !== null;
}
