// Moving and resizing the frameless window with the pointer: only the primary button of a mouse
// starts either, never a touch (touch screens send mouse events too, which would fling the window).

import { isRecentTouch } from '../../feature/desktop';
import { touchDiag } from '../menus/touchDiag';

export interface DragPress {
  readonly button: number;
  /** The pointer type of the pointer-down before this press ("" when unknown). */
  readonly pointerType: string;
}

export type DragRefusal = 'button' | 'pointer-type' | 'recent-touch';

/** Null when the press may start a window drag or resize, else why not. */
export function windowDragRefusal(press: DragPress, recentTouch: boolean): DragRefusal | null {
  if (press.button !== 0) return 'button';
  if (press.pointerType !== '' && press.pointerType !== 'mouse') return 'pointer-type';
  if (recentTouch) return 'recent-touch';
  return null;
}

/** Decides for a press on the title bar and writes the decision to the touch diagnostics. */
export function allowWindowDrag(press: DragPress, what: string): boolean {
  const refusal = windowDragRefusal(press, isRecentTouch(Date.now()));
  touchDiag(
    (summary) =>
      `titlebar ${what} ${refusal === null ? 'start' : `refused reason=${refusal}`} pointerType=${press.pointerType || 'empty'} ${summary}`,
  );
  return refusal === null;
}
