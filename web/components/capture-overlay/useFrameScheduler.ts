// Pointer moves come faster than the screen refreshes: this keeps the latest update of a drag and
// runs it once per animation frame.

import { useCallback, useEffect, useRef } from 'react';

export interface FrameScheduler {
  /** Runs `update` at the next animation frame, replacing any update still waiting. */
  readonly schedule: (update: () => void) => void;
  /** Drops a waiting update. */
  readonly cancel: () => void;
}

export function useFrameScheduler(): FrameScheduler {
  const pending = useRef<(() => void) | null>(null);
  const handle = useRef<number | null>(null);

  const cancel = useCallback(() => {
    if (handle.current !== null) cancelAnimationFrame(handle.current);
    handle.current = null;
    pending.current = null;
  }, []);

  const schedule = useCallback((update: () => void) => {
    pending.current = update;
    if (handle.current !== null) return;
    handle.current = requestAnimationFrame(() => {
      handle.current = null;
      const run = pending.current;
      pending.current = null;
      run?.();
    });
  }, []);

  useEffect(() => cancel, [cancel]);
  return { schedule, cancel };
}
