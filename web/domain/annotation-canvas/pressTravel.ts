// When a press becomes a drag: once the pointer has travelled a few CSS pixels from where it went
// down. A click or double click that jitters by a pixel stays a click.

/** CSS pixels a pressed pointer travels before the press counts as a drag. */
const DRAG_START_DISTANCE = 4;

export interface PressStart {
  readonly pointerId: number;
  readonly clientX: number;
  readonly clientY: number;
}

/** Whether this pointer, now at (clientX, clientY), has dragged the press. */
export function pressIsDrag(press: PressStart, pointerId: number, clientX: number, clientY: number): boolean {
  if (pointerId !== press.pointerId) return false;
  return Math.hypot(clientX - press.clientX, clientY - press.clientY) >= DRAG_START_DISTANCE;
}
