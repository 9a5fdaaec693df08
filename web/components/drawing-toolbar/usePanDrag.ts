import { useCallback, useRef, type PointerEvent as ReactPointerEvent } from 'react';

/**
 * Panning the scroll area: a middle-button press anywhere in it, or a primary press with the hand
 * tool, drags the content with the pointer until that pointer is released. Any press focuses the
 * area without scrolling it.
 */
export function usePanDrag(handTool: boolean) {
  const drag = useRef<{ pointerId: number; lastX: number; lastY: number } | null>(null);

  const onPointerDown = useCallback(
    (event: ReactPointerEvent<HTMLElement>) => {
      const area = event.currentTarget;
      area.focus({ preventScroll: true });
      if (!(event.button === 1 || (event.button === 0 && handTool))) return;
      event.preventDefault();
      drag.current = { pointerId: event.pointerId, lastX: event.clientX, lastY: event.clientY };
      area.setPointerCapture?.(event.pointerId);
    },
    [handTool],
  );

  const onPointerMove = useCallback((event: ReactPointerEvent<HTMLElement>) => {
    const current = drag.current;
    if (current === null || current.pointerId !== event.pointerId) return;
    event.currentTarget.scrollBy(current.lastX - event.clientX, current.lastY - event.clientY);
    drag.current = { pointerId: current.pointerId, lastX: event.clientX, lastY: event.clientY };
  }, []);

  const onPointerEnd = useCallback((event: ReactPointerEvent<HTMLElement>) => {
    if (drag.current?.pointerId === event.pointerId) drag.current = null;
  }, []);

  return { onPointerDown, onPointerMove, onPointerUp: onPointerEnd, onPointerCancel: onPointerEnd };
}
