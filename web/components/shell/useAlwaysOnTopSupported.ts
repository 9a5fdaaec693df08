import { useEffect, useState } from 'react';
import { getSessionType } from '../../platform/commands';
import { currentPlatform } from '../../platform/runtime';

/**
 * Whether the window can be kept on top: everywhere but a Wayland session on Linux. A failed
 * session query shows the toggle.
 */
export function useAlwaysOnTopSupported(enabled: boolean): boolean {
  const [supported, setSupported] = useState(false);
  useEffect(() => {
    if (!enabled) return;
    if (currentPlatform() !== 'linux') {
      setSupported(true);
      return;
    }
    let alive = true;
    getSessionType()
      .then((type) => {
        if (alive) setSupported(type !== 'wayland');
      })
      .catch((err: unknown) => {
        console.error('[titlebar] failed to detect session type', err);
        if (alive) setSupported(true);
      });
    return () => {
      alive = false;
    };
  }, [enabled]);
  return supported;
}
