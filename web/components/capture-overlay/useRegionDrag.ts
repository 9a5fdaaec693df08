// Adjusting an accepted region by its handles. The window follows the pointer for the whole drag
// (it may leave the region or the handle); each move resizes the region as it was when the drag
// began, and the release writes the result into the draft.

import { useCallback, useEffect, useRef, type PointerEvent as ReactPointerEvent } from 'react';
import {
  MIN_CAPTURE_REGION,
  mapToFrame,
  resizeRegion,
  type CaptureRegion,
  type FrameSize,
  type RegionHandle,
} from '../../domain/capture-overlay';
import { useFrameScheduler } from './useFrameScheduler';
import { viewportSize } from './viewport';

export interface RegionDragOptions {
  readonly frame: FrameSize | null;
  readonly onLive: (region: CaptureRegion) => void;
  readonly onEnd: (region: CaptureRegion) => void;
}

export interface RegionDrag {
  readonly start: (handle: RegionHandle, region: CaptureRegion, event: ReactPointerEvent) => void;
  /** Ends a drag in progress now (a save does this); answers its region, or null without a drag. */
  readonly finish: () => CaptureRegion | null;
}

interface Active {
  readonly pointerId: number;
  readonly handle: RegionHandle;
  readonly origin: CaptureRegion;
  last: CaptureRegion;
}

export function useRegionDrag(options: RegionDragOptions): RegionDrag {
  const latest = useRef(options);
  latest.current = options;
  const active = useRef<Active | null>(null);
  const { schedule, cancel } = useFrameScheduler();

  const finish = useCallback((): CaptureRegion | null => {
    const drag = active.current;
    if (drag === null) return null;
    active.current = null;
    cancel();
    latest.current.onLive(drag.last);
    latest.current.onEnd(drag.last);
    return drag.last;
  }, [cancel]);

  useEffect(() => {
    const onMove = (event: PointerEvent) => {
      const drag = active.current;
      const frame = latest.current.frame;
      if (drag === null || frame === null || event.pointerId !== drag.pointerId) return;
      const pointer = mapToFrame(event.clientX, event.clientY, viewportSize(), frame);
      const region = resizeRegion(drag.origin, drag.handle, pointer, frame, MIN_CAPTURE_REGION);
      drag.last = region;
      schedule(() => latest.current.onLive(region));
    };
    const onEnd = (event: PointerEvent) => {
      if (active.current !== null && event.pointerId === active.current.pointerId) finish();
    };
    window.addEventListener('pointermove', onMove);
    window.addEventListener('pointerup', onEnd);
    window.addEventListener('pointercancel', onEnd);
    return () => {
      window.removeEventListener('pointermove', onMove);
      window.removeEventListener('pointerup', onEnd);
      window.removeEventListener('pointercancel', onEnd);
    };
  }, [finish, schedule]);

  const start = useCallback((handle: RegionHandle, region: CaptureRegion, event: ReactPointerEvent) => {
    if (event.button !== 0 || active.current !== null) return;
    event.stopPropagation();
    event.preventDefault();
    active.current = { pointerId: event.pointerId, handle, origin: region, last: region };
  }, []);

  return { start, finish };
}
