import { useEffect, useMemo } from 'react';
import { WHEEL_GUARD_MS, wheelGuardHolds } from '../../domain/annotation-canvas';
import { touchTrackerState } from '../../feature/desktop';

export interface TouchWheelGuard {
  /** A gesture started: the guard listens for wheel events. */
  readonly arm: () => void;
  /** The gesture completed: the guard stays while a touch may still send wheel events. */
  readonly complete: () => void;
  /** The gesture was cancelled: the guard goes at once. */
  readonly cancel: () => void;
}

/**
 * Cancels wheel events that a touch on a touchpad or touch screen sends while the user draws,
 * which would otherwise scroll or zoom the host.
 */
export function useTouchWheelGuard(): TouchWheelGuard {
  const guard = useMemo(() => {
    let running = false;
    let endedAt: number | null = null;
    let listening = false;
    let timer: ReturnType<typeof setInterval> | null = null;
    const holds = () => wheelGuardHolds(Date.now(), touchTrackerState(), { running, endedAt });
    const onWheel = (event: WheelEvent) => {
      if (holds()) event.preventDefault();
    };
    const stopTimer = () => {
      if (timer !== null) clearInterval(timer);
      timer = null;
    };
    const disarm = () => {
      stopTimer();
      if (listening) window.removeEventListener('wheel', onWheel);
      listening = false;
    };
    return {
      arm() {
        running = true;
        stopTimer();
        if (!listening) window.addEventListener('wheel', onWheel, { passive: false });
        listening = true;
      },
      complete() {
        running = false;
        endedAt = Date.now();
        stopTimer();
        timer = setInterval(() => {
          if (!holds()) disarm();
        }, WHEEL_GUARD_MS);
      },
      cancel() {
        running = false;
        disarm();
      },
      disarm,
    };
  }, []);
  useEffect(() => guard.disarm, [guard]);
  return guard;
}
