// Keys typed while the program moves the focus on its own: after "New note", after opening a new
// empty note, in a quick note window that is still starting. Until the editor that is to take the
// focus exists and can be written to, what is typed has nowhere to go: it would be lost, land in
// the note that had the focus before, or (Space, Enter) press the focused button again. While a
// hold is on, text keys, Enter and Backspace are kept here in order and no key reaches the page;
// the editor that takes the focus claims them and types them in, however long that takes.
//
// A hold ends with that claim, with a press of the pointer elsewhere or Escape (the user turned
// to something else: the keys are dropped), when the action that moves the focus fails, or when
// the note it waits for turns out not to take the focus.

export interface HeldKey {
  readonly key: string;
  readonly code: string;
  readonly shiftKey: boolean;
}

export interface KeyHold {
  /** Ends the hold and drops its keys (the action that was to move the focus failed). */
  cancel(): void;
}

const NAMED_KEYS: ReadonlySet<string> = new Set(['Enter', 'Backspace']);

interface Hold {
  readonly keys: HeldKey[];
  readonly target: Window;
  /** The note whose editor is to take the keys; null when it is not known yet (a new note). */
  noteId: string | null;
  /** The element a press started the hold on, until the press became a click. */
  pressedOn: Element | null;
}

let current: Hold | null = null;

/** A press the hold keeps: one character without a command modifier, Enter or Backspace. */
function isKept(event: KeyboardEvent): boolean {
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
  if (!isKept(event)) return;
  event.preventDefault();
  event.stopPropagation();
  hold.keys.push({ key: event.key, code: event.code, shiftKey: event.shiftKey });
}

/** The release of a kept key must not press a focused button either. */
function onKeyUp(event: KeyboardEvent): void {
  if (current === null || !isKept(event)) return;
  event.preventDefault();
  event.stopPropagation();
}

function onPointerDown(): void {
  stop();
}

/**
 * A press that started a hold and is released off its element makes no click: nothing will take
 * the keys. Released on it, the click follows in the same task; a press whose click did not come
 * (its element went away meanwhile) is let go in the next one.
 */
function onPointerUp(event: PointerEvent): void {
  const hold = current;
  if (hold === null || hold.pressedOn === null) return;
  const pressed = hold.pressedOn;
  if (!(event.target instanceof Node) || !pressed.contains(event.target)) {
    stop();
    return;
  }
  hold.target.setTimeout(() => {
    if (current === hold && hold.pressedOn === pressed) stop();
  }, 0);
}

function stop(): HeldKey[] {
  const hold = current;
  if (hold === null) return [];
  current = null;
  hold.target.removeEventListener('keydown', onKeyDown, true);
  hold.target.removeEventListener('keyup', onKeyUp, true);
  hold.target.removeEventListener('pointerdown', onPointerDown, true);
  hold.target.removeEventListener('pointerup', onPointerUp, true);
  return hold.keys;
}

function start(target: Window): Hold {
  const hold = current;
  if (hold !== null && hold.target === target) return hold;
  stop();
  const fresh: Hold = { keys: [], target, noteId: null, pressedOn: null };
  current = fresh;
  target.addEventListener('keydown', onKeyDown, true);
  target.addEventListener('keyup', onKeyUp, true);
  target.addEventListener('pointerdown', onPointerDown, true);
  target.addEventListener('pointerup', onPointerUp, true);
  return fresh;
}

function handle(hold: Hold): KeyHold {
  return {
    cancel() {
      if (current === hold) stop();
    },
  };
}

/**
 * Starts holding the keys typed in this window until an editor that takes the focus claims them;
 * with `noteId`, until that note's editor does (or shows it cannot take the focus). A hold that is
 * already on keeps the keys it holds.
 */
export function holdKeys(options: { readonly noteId?: string; readonly target?: Window } = {}): KeyHold {
  const hold = start(options.target ?? window);
  hold.pressedOn = null;
  if (options.noteId !== undefined) hold.noteId = options.noteId;
  return handle(hold);
}

/**
 * At the press of a button whose click moves the focus on its own ("New note"): from this moment
 * no key reaches the page, so none goes into the editor that has the focus now. The click then
 * calls `holdKeys`, which takes the hold over. Only a primary press starts one.
 */
export function holdKeysFromPress(
  event: { readonly button: number; readonly currentTarget: EventTarget | null },
  target: Window = window,
): void {
  if (event.button !== 0 || !(event.currentTarget instanceof Element)) return;
  const hold = start(target);
  hold.pressedOn = event.currentTarget;
}

/** Ends the hold and hands over the keys it kept, in the order they were typed. */
export function claimHeldKeys(): readonly HeldKey[] {
  return stop();
}

/** The editor of `noteId` opened its note and will not take the focus: a hold waiting for it ends. */
export function noteTakesNoKeys(noteId: string): void {
  if (current !== null && current.noteId === noteId) stop();
}

/** A hold is on. */
export function holdingKeys(): boolean {
  return current !== null;
}
