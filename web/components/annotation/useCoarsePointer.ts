import { useEffect, useState } from 'react';
import { useCoarsePointerMedia } from '../kit/useCoarsePointerMedia';

/**
 * Whether the pointer is coarse (touch): as the coarse-pointer media query says at first, and
 * coarse for good after the first touch press on the element (on the window when none is given;
 * nothing is listened to while the element is null).
 */
export function useCoarsePointer(element?: EventTarget | null): boolean {
  const media = useCoarsePointerMedia();
  const [touched, setTouched] = useState(false);
  const coarse = media || touched;
  useEffect(() => {
    if (coarse) return;
    const target = element === undefined ? window : element;
    if (target === null) return;
    const onDown = (event: Event) => {
      if ((event as PointerEvent).pointerType === 'touch') setTouched(true);
    };
    target.addEventListener('pointerdown', onDown, { capture: true });
    return () => target.removeEventListener('pointerdown', onDown, { capture: true });
  }, [element, coarse]);
  return coarse;
}
