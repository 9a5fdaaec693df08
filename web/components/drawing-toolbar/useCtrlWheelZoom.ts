import { useEffect } from 'react';
import { wheelFactor, type ZoomRequest } from '../../domain/drawing-zoom';

/**
 * Ctrl (or Cmd) with the wheel zooms around the pointer and goes no further; a plain wheel scrolls.
 * The listener is not passive, so the page itself is not zoomed or scrolled.
 */
export function useCtrlWheelZoom(area: HTMLElement | null, request: (request: ZoomRequest) => void): void {
  useEffect(() => {
    if (area === null) return;
    const onWheel = (event: WheelEvent) => {
      if (!event.ctrlKey && !event.metaKey) return;
      event.preventDefault();
      event.stopPropagation();
      request({ kind: 'factor', clientX: event.clientX, clientY: event.clientY, factor: wheelFactor(event.deltaY) });
    };
    area.addEventListener('wheel', onWheel, { passive: false });
    return () => area.removeEventListener('wheel', onWheel);
  }, [area, request]);
}
