import { useEffect, useState } from 'react';

function coarseByMedia(): boolean {
  return typeof window !== 'undefined' && typeof window.matchMedia === 'function' && window.matchMedia('(any-pointer: coarse)').matches;
}

/**
 * Whether the pointer is coarse (touch): the media query "(any-pointer: coarse)" at first, and
 * coarse for good after the first touch press on the element (on the window when none is given;
 * nothing is listened to while the element is null).
 */
export function useCoarsePointer(element?: EventTarget | null): boolean {
  const [coarse, setCoarse] = useState(coarseByMedia);
  useEffect(() => {
    if (coarse) return;
    const target = element === undefined ? window : element;
    if (target === null) return;
    const onDown = (event: Event) => {
      if ((event as PointerEvent).pointerType === 'touch') setCoarse(true);
    };
    target.addEventListener('pointerdown', onDown, { capture: true });
    return () => target.removeEventListener('pointerdown', onDown, { capture: true });
  }, [element, coarse]);
  return coarse;
}
