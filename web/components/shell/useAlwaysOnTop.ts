import { useCallback, useEffect, useState } from 'react';
import { hostWindow } from '../../platform/host';

/** The window's keep-on-top state (read from the window at start) and its toggle. */
export function useAlwaysOnTop(enabled: boolean): { readonly onTop: boolean; readonly toggle: () => void } {
  const [onTop, setOnTop] = useState(false);
  useEffect(() => {
    if (!enabled) return;
    let alive = true;
    hostWindow
      .isAlwaysOnTop()
      .then((value) => {
        if (alive) setOnTop(value);
      })
      .catch((err: unknown) => console.error('[titlebar] failed to read the keep-on-top state', err));
    return () => {
      alive = false;
    };
  }, [enabled]);
  const toggle = useCallback(() => {
    const next = !onTop;
    hostWindow
      .setAlwaysOnTop(next)
      .then(() => setOnTop(next))
      .catch((err: unknown) => console.error('[titlebar] failed to change the keep-on-top state', err));
  }, [onTop]);
  return { onTop, toggle };
}
