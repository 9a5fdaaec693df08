import { useEffect, useState } from 'react';
import { hostWindow } from '../../platform/host';

/** Whether the page's window is maximized, read at start and again after every resize. */
export function useWindowMaximized(enabled: boolean): boolean {
  const [maximized, setMaximized] = useState(false);
  useEffect(() => {
    if (!enabled) return;
    let alive = true;
    const read = () => {
      hostWindow
        .isMaximized()
        .then((value) => {
          if (alive) setMaximized(value);
        })
        .catch((err: unknown) => console.error('[titlebar] failed to read the maximized state', err));
    };
    read();
    window.addEventListener('resize', read);
    return () => {
      alive = false;
      window.removeEventListener('resize', read);
    };
  }, [enabled]);
  return maximized;
}
