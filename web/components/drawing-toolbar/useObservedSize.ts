import { useCallback, useEffect, useRef, useState } from 'react';

export interface ObservedSize {
  readonly width: number;
  readonly height: number;
}

/**
 * The size of an element from one resize observer, through a ref callback. `box` "content" reads
 * the content box, "border" the border box. Zero sizes are ignored, so a hidden panel keeps the
 * size it last had. Not the library's `useResizeObserver`, which reports a hidden panel's zero size
 * and every size a frame late.
 */
export function useObservedSize(
  box: 'content' | 'border',
): [(element: HTMLElement | null) => void, ObservedSize | null, HTMLElement | null] {
  const [element, setElement] = useState<HTMLElement | null>(null);
  const [size, setSize] = useState<ObservedSize | null>(null);
  const last = useRef<ObservedSize | null>(null);
  const ref = useCallback((node: HTMLElement | null) => setElement(node), []);

  useEffect(() => {
    if (element === null || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      if (entry === undefined) return;
      const measured = box === 'content' ? entry.contentBoxSize?.[0] : entry.borderBoxSize?.[0];
      const width = measured ? measured.inlineSize : entry.contentRect.width;
      const height = measured ? measured.blockSize : entry.contentRect.height;
      if (!(width > 0) || !(height > 0)) return;
      const previous = last.current;
      if (previous !== null && previous.width === width && previous.height === height) return;
      last.current = { width, height };
      setSize(last.current);
    });
    observer.observe(element, { box: box === 'content' ? 'content-box' : 'border-box' });
    return () => observer.disconnect();
  }, [element, box]);

  return [ref, size, element];
}
