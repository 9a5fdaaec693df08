import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import {
  anchoredScroll,
  canvasRectAt,
  clampZoom,
  fitZoom,
  mergeZoomRequest,
  resolveZoomRequest,
  type ScrollPosition,
  type Size,
  type ZoomRequest,
} from '../../domain/drawing-zoom';

export interface DrawingZoom {
  /** Percent, or null before the first fit. */
  readonly zoom: number | null;
  /** The zoom follows the fit. */
  readonly fit: boolean;
  /** A wheel or pinch request; requests of one animation frame become one zoom step. */
  readonly request: (request: ZoomRequest) => void;
  /** A preset or the own percent from the zoom menu. */
  readonly setPercent: (percent: number) => void;
  /** "Fit": the fit now and on every later resize. */
  readonly applyFit: () => void;
}

/**
 * The zoom of one drawing in its scroll area. The fit is taken at start and on every resize while
 * it is on; a zoom request keeps the drawing point under the pointer in place, its scroll applied
 * after the new zoom has been laid out so the canvas never jumps.
 */
export function useDrawingZoom(drawing: Size, viewport: Size | null, scrollArea: HTMLElement | null, resetKey?: string): DrawingZoom {
  const [zoom, setZoom] = useState<number | null>(null);
  const [fit, setFit] = useState(true);
  const zoomRef = useRef<number | null>(null);
  zoomRef.current = zoom;
  const pending = useRef<ZoomRequest | null>(null);
  const frame = useRef<number | null>(null);
  const scrollTarget = useRef<ScrollPosition | null>(null);
  const latest = useRef({ drawing, viewport, scrollArea });
  latest.current = { drawing, viewport, scrollArea };

  // Another drawing in the same panel starts again at its fit.
  useEffect(() => {
    pending.current = null;
    scrollTarget.current = null;
    setFit(true);
  }, [resetKey]);

  useEffect(() => {
    if (fit && viewport !== null) setZoom(fitZoom(drawing, viewport));
  }, [fit, viewport, drawing.width, drawing.height]); // eslint-disable-line react-hooks/exhaustive-deps

  const runFrame = useCallback(() => {
    frame.current = null;
    const request = pending.current;
    pending.current = null;
    const current = zoomRef.current;
    const { drawing: d, viewport: v, scrollArea: area } = latest.current;
    if (request === null || current === null || v === null) return;
    const next = resolveZoomRequest(current, request);
    if (next === current) return;
    if (area !== null) {
      const box = area.getBoundingClientRect();
      const pointer = { x: request.clientX - box.left - area.clientLeft, y: request.clientY - box.top - area.clientTop };
      scrollTarget.current = anchoredScroll(
        { scrollLeft: area.scrollLeft, scrollTop: area.scrollTop },
        pointer,
        canvasRectAt(d, v, current),
        canvasRectAt(d, v, next),
      );
    }
    setFit(false);
    setZoom(next);
  }, []);

  const request = useCallback(
    (next: ZoomRequest) => {
      pending.current = mergeZoomRequest(pending.current, next);
      if (frame.current === null) frame.current = requestAnimationFrame(runFrame);
    },
    [runFrame],
  );

  useEffect(
    () => () => {
      if (frame.current !== null) cancelAnimationFrame(frame.current);
    },
    [],
  );

  useLayoutEffect(() => {
    const target = scrollTarget.current;
    if (target === null || scrollArea === null) return;
    scrollTarget.current = null;
    scrollArea.scrollLeft = target.scrollLeft;
    scrollArea.scrollTop = target.scrollTop;
  }, [zoom, scrollArea]);

  const setPercent = useCallback((percent: number) => {
    setFit(false);
    setZoom(clampZoom(percent));
  }, []);

  const applyFit = useCallback(() => {
    const { drawing: d, viewport: v } = latest.current;
    setFit(true);
    if (v !== null) setZoom(fitZoom(d, v));
  }, []);

  return { zoom, fit, request, setPercent, applyFit };
}
