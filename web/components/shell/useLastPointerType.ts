import { useCallback, useRef } from 'react';

/** Remembers the pointer type of the latest pointer-down on an element ("" before any). */
export function useLastPointerType(): { readonly onPointerDown: (event: { pointerType: string }) => void; readonly current: () => string } {
  const last = useRef('');
  const onPointerDown = useCallback((event: { pointerType: string }) => {
    last.current = event.pointerType;
  }, []);
  const current = useCallback(() => last.current, []);
  return { onPointerDown, current };
}
