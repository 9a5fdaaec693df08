// A touch press held still for a moment (a long press) opens a menu where a mouse would right-click.
// The controller follows one pointer at a time; its options are read at every event, so a caller
// may change them between renders.

import { touchDiag } from './touchDiag';

export interface LongPressOptions {
  /** Default true. */
  readonly enabled?: boolean;
  /** Default true: presses of a mouse or pen are ignored. */
  readonly touchOnly?: boolean;
  /** A press that starts inside an element matching this selector is ignored. */
  readonly ignoreFrom?: string;
  /** Default 250. */
  readonly delayMs?: number;
  /** Default true. */
  readonly cancelOnMove?: boolean;
  /** Default 10. */
  readonly moveTolerancePx?: number;
  readonly onStart?: () => void;
  readonly onCancel?: () => void;
  readonly onLongPress?: () => void;
}

/** What the controller reads of a pointer event (React's and the DOM's events both fit). */
export interface LongPressPointerEvent {
  readonly pointerId: number;
  readonly pointerType: string;
  readonly button: number;
  readonly clientX: number;
  readonly clientY: number;
  readonly target: EventTarget | null;
}

export interface LongPressHandlers {
  onPointerDown(event: LongPressPointerEvent): void;
  onPointerUp(event: LongPressPointerEvent): void;
  onPointerLeave(event: LongPressPointerEvent): void;
  onPointerMove(event: LongPressPointerEvent): void;
  onPointerCancel(event: LongPressPointerEvent): void;
}

export interface LongPressController extends LongPressHandlers {
  /** Cancels the timer and forgets the press without callbacks. */
  dispose(): void;
}

const LONG_PRESS_DEFAULTS = { delayMs: 250, moveTolerancePx: 10 } as const;

type CancelReason = 'pointerup' | 'pointerleave' | 'pointercancel' | 'move';

function startsInside(target: EventTarget | null, selector: string | undefined): boolean {
  if (selector === undefined || selector === '') return false;
  if (typeof Element === 'undefined' || !(target instanceof Element)) return false;
  try {
    return target.closest(selector) !== null;
  } catch {
    return false;
  }
}

export function longPressController(getOptions: () => LongPressOptions): LongPressController {
  let pointerId: number | null = null;
  let startX = 0;
  let startY = 0;
  let timer: ReturnType<typeof setTimeout> | null = null;
  let fired = false;

  const clearTimer = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };

  const end = (event: LongPressPointerEvent, reason: CancelReason) => {
    if (pointerId !== null && event.pointerId !== pointerId) return;
    clearTimer();
    if (pointerId !== null && !fired) {
      touchDiag((summary) => `longpress cancel reason=${reason} ${summary}`);
      getOptions().onCancel?.();
    }
    pointerId = null;
    fired = false;
  };

  return {
    onPointerDown(event) {
      const options = getOptions();
      if (options.enabled === false || event.button !== 0) return;
      if (options.touchOnly !== false && event.pointerType !== 'touch') {
        touchDiag((summary) => `longpress skip pointerType=${event.pointerType || 'empty'} ${summary}`);
        return;
      }
      if (startsInside(event.target, options.ignoreFrom)) return;
      if (pointerId !== null) return;
      pointerId = event.pointerId;
      startX = event.clientX;
      startY = event.clientY;
      fired = false;
      options.onStart?.();
      touchDiag((summary) => `longpress start ${summary}`);
      timer = setTimeout(() => {
        timer = null;
        pointerId = null;
        fired = true;
        touchDiag((summary) => `longpress fired ${summary}`);
        getOptions().onLongPress?.();
      }, options.delayMs ?? LONG_PRESS_DEFAULTS.delayMs);
    },
    onPointerUp: (event) => end(event, 'pointerup'),
    onPointerLeave: (event) => end(event, 'pointerleave'),
    onPointerCancel: (event) => end(event, 'pointercancel'),
    onPointerMove(event) {
      if (pointerId === null || event.pointerId !== pointerId) return;
      const options = getOptions();
      if (options.cancelOnMove === false) return;
      const tolerance = options.moveTolerancePx ?? LONG_PRESS_DEFAULTS.moveTolerancePx;
      const dx = event.clientX - startX;
      const dy = event.clientY - startY;
      if (dx * dx + dy * dy > tolerance * tolerance) end(event, 'move');
    },
    dispose() {
      clearTimer();
      pointerId = null;
      fired = false;
    },
  };
}
