import { useLayoutEffect, useState } from 'react';

export interface WindowSize {
  readonly width: number;
  readonly height: number;
}

const UNKNOWN: WindowSize = { width: 0, height: 0 };

function readWindowSize(): WindowSize {
  if (typeof window === 'undefined') return UNKNOWN;
  return { width: window.innerWidth || 0, height: window.innerHeight || 0 };
}

/**
 * The window's inner size (0 when unknown), measured once before the first paint and again on
 * every resize and orientation change; an unchanged size keeps the previous value. Not the library's
 * `useViewportSize`, which measures after the first paint: the shell would show its narrow layout first.
 */
export function useWindowSize(): WindowSize {
  const [size, setSize] = useState<WindowSize>(UNKNOWN);
  useLayoutEffect(() => {
    const update = () => {
      const next = readWindowSize();
      setSize((prev) => (prev.width === next.width && prev.height === next.height ? prev : next));
    };
    update();
    window.addEventListener('resize', update, { passive: true });
    window.addEventListener('orientationchange', update, { passive: true });
    return () => {
      window.removeEventListener('resize', update);
      window.removeEventListener('orientationchange', update);
    };
  }, []);
  return size;
}
