import { useEffect } from 'react';
import { pressIsDrag, type PressStart } from '../../domain/annotation-canvas';

/**
 * While a press on the canvas `svg` is dragged, its shapes take no pointer hits ("data-dragging"
 * on `box`, the element around it, see annotation.css): the gesture follows the pointer on the
 * window, and hit-testing every stroked shape on every move is what would make each frame slow
 * with hundreds of them. The cursor the press started with stays until the release. Only `box`
 * changes, so nothing re-renders and the canvas itself is left as it is.
 */
export function useDragHitPause(svg: SVGSVGElement | null, box: HTMLElement | null): void {
  useEffect(() => {
    if (svg === null || box === null) return;
    let press: (PressStart & { readonly cursor: string }) | null = null;
    let dragging = false;

    const onMove = (event: PointerEvent) => {
      if (press === null || dragging || !pressIsDrag(press, event.pointerId, event.clientX, event.clientY)) return;
      dragging = true;
      box.style.cursor = press.cursor;
      box.setAttribute('data-dragging', 'true');
    };
    const release = () => {
      window.removeEventListener('pointermove', onMove, true);
      window.removeEventListener('pointerup', onEnd, true);
      window.removeEventListener('pointercancel', onEnd, true);
      if (dragging) {
        box.removeAttribute('data-dragging');
        box.style.removeProperty('cursor');
      }
      press = null;
      dragging = false;
    };
    function onEnd(event: PointerEvent) {
      if (press !== null && event.pointerId === press.pointerId) release();
    }
    const onDown = (event: PointerEvent) => {
      if (press !== null) return;
      const target = event.target instanceof Element ? event.target : svg;
      press = { pointerId: event.pointerId, clientX: event.clientX, clientY: event.clientY, cursor: getComputedStyle(target).cursor };
      window.addEventListener('pointermove', onMove, true);
      window.addEventListener('pointerup', onEnd, true);
      window.addEventListener('pointercancel', onEnd, true);
    };

    svg.addEventListener('pointerdown', onDown, true);
    return () => {
      svg.removeEventListener('pointerdown', onDown, true);
      release();
    };
  }, [svg, box]);
}
