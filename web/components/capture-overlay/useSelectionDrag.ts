// Selecting a region: a primary-button drag on the frame spans the region, held inside the frame;
// on release a region of at least the minimum size is accepted, a smaller one is cleared.

import { useRef, type PointerEvent as ReactPointerEvent } from 'react';
import {
  clampToFrame,
  isRegionLargeEnough,
  mapToFrame,
  selectionRegion,
  type CaptureRegion,
  type FramePoint,
  type FrameSize,
} from '../../domain/capture-overlay';
import { useFrameScheduler } from './useFrameScheduler';
import { viewportSize } from './viewport';

export interface SelectionDragOptions {
  readonly frame: FrameSize | null;
  readonly enabled: boolean;
  /** The live region while dragging; null when it is cleared. */
  readonly onRegion: (region: CaptureRegion | null) => void;
  readonly onAccept: (region: CaptureRegion) => void;
}

export interface SelectionDragHandlers {
  readonly onPointerDown: (event: ReactPointerEvent<HTMLElement>) => void;
  readonly onPointerMove: (event: ReactPointerEvent<HTMLElement>) => void;
  readonly onPointerUp: (event: ReactPointerEvent<HTMLElement>) => void;
  readonly onPointerCancel: (event: ReactPointerEvent<HTMLElement>) => void;
}

interface Tracked {
  readonly pointerId: number;
  readonly start: FramePoint;
}

export function useSelectionDrag({ frame, enabled, onRegion, onAccept }: SelectionDragOptions): SelectionDragHandlers {
  const tracked = useRef<Tracked | null>(null);
  const { schedule, cancel } = useFrameScheduler();

  const regionAt = (event: ReactPointerEvent, start: FramePoint, size: FrameSize): CaptureRegion =>
    selectionRegion(start, mapToFrame(event.clientX, event.clientY, viewportSize(), size), size);

  return {
    onPointerDown: (event) => {
      if (!enabled || frame === null || event.button !== 0 || tracked.current !== null) return;
      event.currentTarget.setPointerCapture?.(event.pointerId);
      const start = clampToFrame(mapToFrame(event.clientX, event.clientY, viewportSize(), frame), frame);
      tracked.current = { pointerId: event.pointerId, start };
      onRegion({ x: start.x, y: start.y, w: 0, h: 0 });
    },
    onPointerMove: (event) => {
      const t = tracked.current;
      if (t === null || frame === null || event.pointerId !== t.pointerId) return;
      const region = regionAt(event, t.start, frame);
      schedule(() => onRegion(region));
    },
    onPointerUp: (event) => {
      const t = tracked.current;
      if (t === null || frame === null || event.pointerId !== t.pointerId) return;
      tracked.current = null;
      cancel();
      const region = regionAt(event, t.start, frame);
      if (isRegionLargeEnough(region)) onAccept(region);
      else onRegion(null);
    },
    onPointerCancel: (event) => {
      const t = tracked.current;
      if (t === null || event.pointerId !== t.pointerId) return;
      tracked.current = null;
      cancel();
      onRegion(null);
    },
  };
}
