import { useEffect, useRef, type KeyboardEvent, type RefObject } from 'react';
import { wheelFrame, wheelPixels, zoomStepBy, zoomStepForKey, type GalleryZoom } from '../../domain/drawings-gallery';

const EDITABLE = 'input, textarea, [contenteditable=""], [contenteditable="true"]';

function fromEditable(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest(EDITABLE) !== null;
}

export interface GalleryZoomInput {
  readonly onKeyDown: (event: KeyboardEvent<HTMLElement>) => void;
}

/**
 * Zoom keys while the focus is inside the view, and Ctrl+wheel over it: the wheel's deltas are
 * summed and applied once per animation frame with the remainder carried between frames.
 */
export function useGalleryZoomInput(
  containerRef: RefObject<HTMLElement | null>,
  active: boolean,
  step: GalleryZoom,
  setStep: (step: GalleryZoom) => void,
): GalleryZoomInput {
  const stepRef = useRef(step);
  stepRef.current = step;
  const setRef = useRef(setStep);
  setRef.current = setStep;

  useEffect(() => {
    const element = containerRef.current;
    if (!active || element === null) return;
    let sum = 0;
    let remainder = 0;
    let frame: number | null = null;
    const apply = () => {
      frame = null;
      const next = wheelFrame(remainder, sum);
      sum = 0;
      remainder = next.remainder;
      const target = zoomStepBy(stepRef.current, next.steps);
      if (target === stepRef.current) return;
      stepRef.current = target;
      setRef.current(target);
    };
    const onWheel = (event: WheelEvent) => {
      if (!(event.ctrlKey || event.metaKey)) return;
      event.preventDefault();
      sum += wheelPixels(event.deltaY, event.deltaMode);
      if (frame === null) frame = requestAnimationFrame(apply);
    };
    element.addEventListener('wheel', onWheel, { passive: false });
    return () => {
      element.removeEventListener('wheel', onWheel);
      if (frame !== null) cancelAnimationFrame(frame);
    };
  }, [containerRef, active]);

  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    if (!active || event.defaultPrevented || fromEditable(event.target)) return;
    const next = zoomStepForKey(stepRef.current, event);
    if (next === null) return;
    event.preventDefault();
    if (next === stepRef.current) return;
    // A second press before the next render steps on from this one.
    stepRef.current = next;
    setRef.current(next);
  };
  return { onKeyDown };
}
