import { useLayoutEffect, useState, type RefObject } from 'react';

const clientWidth = (element: Element) => element.clientWidth;

/**
 * The element's width as `measure` reads it (its client width unless told otherwise), followed with
 * a resize observer; 0 while there is no element. Kept beside the library's size hooks because it
 * measures before the first paint and reads any width, where theirs report the box a frame later.
 */
export function useElementWidth<E extends Element>(
  target: RefObject<E | null> | E | null,
  measure: (element: E) => number = clientWidth,
): number {
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const element = target === null || target instanceof Element ? target : target.current;
    if (element === null) return;
    const update = () => setWidth(measure(element));
    update();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(update);
    observer.observe(element);
    return () => observer.disconnect();
  }, [target, measure]);
  return width;
}
