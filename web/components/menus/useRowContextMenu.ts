import { useCallback, useMemo, useRef, type MouseEvent as ReactMouseEvent } from 'react';
import type { LongPressHandlers, LongPressPointerEvent } from './longPressController';
import { suppressGhostClicks } from './suppressGhostClicks';
import { useLongPress } from './useLongPress';

/** Presses that start in these never open a row menu by long press. */
export const ROW_LONG_PRESS_IGNORE = 'input:not([type="checkbox"]), textarea';

export type RowMenuOpener = (id: string, x: number, y: number, target: EventTarget | null) => void;

export interface RowTouchMenu {
  readonly longPress: LongPressHandlers;
  /** Records the row and point of a pointer-down, for the long press that may follow. */
  readonly onGestureStart: (id: string, x: number, y: number, target: EventTarget | null) => void;
}

export interface RowContextMenuApi {
  /** Opens the menu directly (keyboard or a button). */
  readonly openAt: RowMenuOpener;
  /** The row's contextmenu handler: the web view's own menu never shows. */
  readonly handleContextMenu: (id: string, event: ReactMouseEvent) => void;
  readonly touchMenu: RowTouchMenu;
}

interface Gesture {
  readonly id: string;
  readonly x: number;
  readonly y: number;
  readonly target: EventTarget | null;
}

/** Right click and touch long press open one kind of row's context menu at the pointer. */
export function useRowContextMenu({ onOpen, ignoreFrom }: { onOpen: RowMenuOpener; ignoreFrom?: string }): RowContextMenuApi {
  const onOpenRef = useRef(onOpen);
  onOpenRef.current = onOpen;
  const gesture = useRef<Gesture | null>(null);

  const longPress = useLongPress({
    ignoreFrom: ignoreFrom ?? ROW_LONG_PRESS_IGNORE,
    onLongPress: () => {
      const recorded = gesture.current;
      gesture.current = null;
      if (recorded === null) return;
      suppressGhostClicks(recorded.x, recorded.y);
      onOpenRef.current(recorded.id, recorded.x, recorded.y, recorded.target);
    },
  });

  const openAt = useCallback<RowMenuOpener>((id, x, y, target) => onOpenRef.current(id, x, y, target), []);
  const handleContextMenu = useCallback((id: string, event: ReactMouseEvent) => {
    event.preventDefault();
    event.stopPropagation();
    onOpenRef.current(id, event.clientX, event.clientY, event.target);
  }, []);
  const onGestureStart = useCallback((id: string, x: number, y: number, target: EventTarget | null) => {
    gesture.current = { id, x, y, target };
  }, []);
  const touchMenu = useMemo<RowTouchMenu>(() => ({ longPress, onGestureStart }), [longPress, onGestureStart]);
  return useMemo(() => ({ openAt, handleContextMenu, touchMenu }), [openAt, handleContextMenu, touchMenu]);
}

export interface RowPointerHandlers {
  onPointerDown(event: LongPressPointerEvent): void;
  onPointerUp(event: LongPressPointerEvent): void;
  onPointerLeave(event: LongPressPointerEvent): void;
  onPointerMove(event: LongPressPointerEvent): void;
  onPointerCancel(event: LongPressPointerEvent): void;
}

/** The pointer handlers to spread on row `id`; none without a touch menu. */
export function touchMenuProps(touchMenu: RowTouchMenu | undefined, id: string): RowPointerHandlers | Record<string, never> {
  if (touchMenu === undefined) return {};
  const { longPress, onGestureStart } = touchMenu;
  return {
    onPointerDown: (event) => {
      onGestureStart(id, event.clientX, event.clientY, event.target);
      longPress.onPointerDown(event);
    },
    onPointerUp: longPress.onPointerUp,
    onPointerLeave: longPress.onPointerLeave,
    onPointerMove: longPress.onPointerMove,
    onPointerCancel: longPress.onPointerCancel,
  };
}
