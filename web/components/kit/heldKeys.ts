// Keys typed while the program moves the focus on its own: after "New note", after opening a new
// empty note, in a quick note window that is still starting, after the panel with the focus closed
// (its neighbour's editor takes the focus). Until the editor that is to take the
// focus exists and can be written to, what is typed has nowhere to go: it would be lost, land in
// the note that had the focus before, or (Space, Enter) press the focused button again. While a
// hold is on, text keys, Enter and Backspace are kept here in order and no key reaches the page;
// the editor that takes the focus claims them and types them in, however long that takes. Keys
// pressed in a dialog that opens meanwhile (the question before a panel closes) are the dialog's.
//
// A hold ends with that claim, with a press of the pointer elsewhere or Escape (the user turned
// to something else: the keys are dropped), when the action that moves the focus fails, or when
// the note it waits for turns out not to take the focus.
//
// The engine sends keys and pointer presses to the page on separate queues, so keys typed just
// before the press of "New note" can reach the page after it, even after the new editor took the
// focus. Their time stamps (the input's own, from the display server) tell: a key typed before
// the press goes where the keyboard was at the press, into the editor that had it, never into
// the new note. Once a key typed after the press has come, no earlier one can follow.

import { keyForDialog } from '../../platform/theme';

export interface HeldKey {
  readonly key: string;
  readonly code: string;
  readonly shiftKey: boolean;
}

export interface KeyHold {
  /** Ends the hold and drops its keys (the action that was to move the focus failed). */
  cancel(): void;
  /**
   * The focus moves to the editor of a note that is already open (the panel that had it closed):
   * the hold waits for that editor to take the focus and claim the keys.
   */
  handTo(noteId: string): void;
}

const NAMED_KEYS: ReadonlySet<string> = new Set(['Enter', 'Backspace']);

interface Hold {
  readonly keys: HeldKey[];
  readonly target: Window;
  /** The note whose editor is to take the keys; null when it is not known yet (a new note). */
  noteId: string | null;
  /** The editor of `noteId` takes the focus although its note is not new. */
  handedOver: boolean;
  /** The element a press started the hold on, until the press became a click. */
  pressedOn: Element | null;
}

let current: Hold | null = null;

/**
 * Types a key typed before a press into the note whose editor had the keyboard then (into the
 * note as the editor left it, when the editor shows another one by now); false when that note
 * cannot take it (read-only, or its editor is gone): the key is dropped.
 */
export type EarlierKeyReceiver = (key: HeldKey) => boolean;

/** The press of a button that moves the focus, while keys typed before it may still come. */
interface PressGuard {
  readonly at: number;
  readonly target: Window;
  readonly typedInto: Element | null;
  readonly receiver: EarlierKeyReceiver | null;
}

let guard: PressGuard | null = null;
const receiverLookups = new Set<(element: Element) => EarlierKeyReceiver | null>();
const handOverListeners = new Set<() => void>();

/** A press the hold keeps: one character without a command modifier, Enter or Backspace. */
function isKept(event: KeyboardEvent): boolean {
  if (event.isComposing || event.ctrlKey || event.metaKey || event.altKey) return false;
  return [...event.key].length === 1 || NAMED_KEYS.has(event.key);
}

/**
 * Whether the key was typed before the guarded press. Such a key is let through to the element
 * that had the keyboard at the press while that still has it, else typed into it by its editor
 * (or dropped), and never reaches anything else.
 */
function typedBeforePress(event: KeyboardEvent): boolean {
  const press = guard;
  if (press === null) return false;
  if (event.timeStamp >= press.at) {
    endGuard();
    return false;
  }
  if (press.typedInto !== null && press.typedInto.ownerDocument.activeElement === press.typedInto) return true;
  event.preventDefault();
  event.stopImmediatePropagation();
  if (isKept(event)) press.receiver?.({ key: event.key, code: event.code, shiftKey: event.shiftKey });
  return true;
}

function onGuardedKeyDown(event: KeyboardEvent): void {
  typedBeforePress(event);
}

function endGuard(): void {
  const press = guard;
  if (press === null) return;
  guard = null;
  press.target.removeEventListener('keydown', onGuardedKeyDown, true);
}

function onKeyDown(event: KeyboardEvent): void {
  const hold = current;
  if (hold === null || typedBeforePress(event) || keyForDialog(event)) return;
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
  const press = guard;
  if (press !== null && event.timeStamp < press.at) {
    if (press.typedInto === null || press.typedInto.ownerDocument.activeElement !== press.typedInto) {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
    return;
  }
  if (current === null || !isKept(event) || keyForDialog(event)) return;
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
  const fresh: Hold = { keys: [], target, noteId: null, handedOver: false, pressedOn: null };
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
    handTo(noteId) {
      if (current !== hold) return;
      hold.noteId = noteId;
      hold.handedOver = true;
      for (const listener of [...handOverListeners]) listener();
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
  event: { readonly button: number; readonly currentTarget: EventTarget | null; readonly timeStamp: number },
  target: Window = window,
): void {
  if (event.button !== 0 || !(event.currentTarget instanceof Element)) return;
  endGuard();
  const typedInto = target.document.activeElement;
  let receiver: EarlierKeyReceiver | null = null;
  if (typedInto !== null) {
    for (const lookup of receiverLookups) receiver ??= lookup(typedInto);
  }
  guard = { at: event.timeStamp, target, typedInto, receiver };
  target.addEventListener('keydown', onGuardedKeyDown, true);
  const hold = start(target);
  hold.pressedOn = event.currentTarget;
}

/**
 * An editor offers to take the keys typed before a press that come after it: `lookup` answers a
 * receiver when `element` (what had the keyboard at the press) is its own. Answers the removal.
 */
export function receiveKeysTypedBeforePress(lookup: (element: Element) => EarlierKeyReceiver | null): () => void {
  receiverLookups.add(lookup);
  return () => receiverLookups.delete(lookup);
}

/** Ends the hold and hands over the keys it kept, in the order they were typed. */
export function claimHeldKeys(): readonly HeldKey[] {
  return stop();
}

/** The editor of `noteId` opened its note and will not take the focus: a hold waiting for it ends. */
export function noteTakesNoKeys(noteId: string): void {
  if (current !== null && current.noteId === noteId && !current.handedOver) stop();
}

/** A hold waits for the editor of `noteId` to take the focus although its note is not new. */
export function heldKeysHandedTo(noteId: string): boolean {
  return current !== null && current.handedOver && current.noteId === noteId;
}

/** Calls `listener` whenever a hold is handed to a note's editor; answers the unsubscription. */
export function onHeldKeysHandedOver(listener: () => void): () => void {
  handOverListeners.add(listener);
  return () => handOverListeners.delete(listener);
}

/** A hold is on. */
export function holdingKeys(): boolean {
  return current !== null;
}
