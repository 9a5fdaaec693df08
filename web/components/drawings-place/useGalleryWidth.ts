import { useLayoutEffect, useState, type RefObject } from 'react';

/** The custom property that reserves room at the right of a place's content. */
const PAD_RIGHT = '--kelpa-content-pad-right';

function usableWidth(element: HTMLElement): number {
  const pad = Number.parseFloat(getComputedStyle(element).getPropertyValue(PAD_RIGHT));
  return Math.max(0, element.clientWidth - (Number.isFinite(pad) ? pad : 0));
}

/** The width rows may fill: the container's width less its right padding property; 0 until measured. */
export function useGalleryWidth(ref: RefObject<HTMLElement | null>): number {
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (element === null) return;
    setWidth(usableWidth(element));
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => setWidth(usableWidth(element)));
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return width;
}
