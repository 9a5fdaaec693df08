import { useEffect, useState } from 'react';
import { touchTrackerState } from '../../feature/desktop';
import { useCoarsePointerMedia } from '../kit/useCoarsePointerMedia';
import { COARSE_AFTER_TOUCH_MS, coarsenessAfter, type PointerInput } from './scrollDotsRules';

/**
 * Whether the pointer is a finger: at first as the coarse-pointer media query says, then fine as
 * soon as a real mouse, pen or wheel is used, and coarse again shortly after a touch lifts.
 */
export function useFingerPointer(): boolean {
  const media = useCoarsePointerMedia();
  const [byInput, setByInput] = useState<boolean | null>(null);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | null = null;
    const apply = (input: PointerInput) => {
      const verdict = coarsenessAfter(input, Date.now(), touchTrackerState());
      if (verdict === null) return;
      if (timer !== null) clearTimeout(timer);
      timer = null;
      if (verdict === 'fine') setByInput(false);
      else timer = setTimeout(() => setByInput(true), COARSE_AFTER_TOUCH_MS);
    };
    const pointer = (phase: 'down' | 'move' | 'up' | 'cancel') => (event: PointerEvent) =>
      apply({ kind: 'pointer', phase, pointerType: event.pointerType });
    const listeners: [string, EventListener][] = [
      ['pointerdown', pointer('down') as EventListener],
      ['pointermove', pointer('move') as EventListener],
      ['pointerup', pointer('up') as EventListener],
      ['pointercancel', pointer('cancel') as EventListener],
      ['wheel', () => apply({ kind: 'wheel' })],
      ['touchend', () => apply({ kind: 'touchend' })],
      ['touchcancel', () => apply({ kind: 'touchend' })],
    ];
    const options = { capture: true, passive: true } as const;
    for (const [kind, listener] of listeners) window.addEventListener(kind, listener, options);
    return () => {
      if (timer !== null) clearTimeout(timer);
      for (const [kind, listener] of listeners) window.removeEventListener(kind, listener, options);
    };
  }, []);
  return byInput ?? media;
}
