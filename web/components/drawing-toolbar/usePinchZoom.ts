import { useEffect, useRef } from 'react';
import { pinchUpdate, readPinchEvent, type PinchState, type ZoomRequest } from '../../domain/drawing-zoom';
import { isTouchDiagOn, touchDiagLog } from '../../feature/desktop';
import { usePlatformAdapter } from '../../platform/adapter';

const PINCH_EVENT = 'native-pinch-zoom';

/**
 * Pinch gestures reported for this window: a gesture starts over the canvas area at the current
 * zoom and each update asks for the start zoom times the scale, anchored at the reported point.
 */
export function usePinchZoom(scrollArea: HTMLElement | null, zoom: number | null, request: (request: ZoomRequest) => void): void {
  const adapter = usePlatformAdapter();
  const pinch = useRef<PinchState | null>(null);
  const latest = useRef({ scrollArea, zoom, request });
  latest.current = { scrollArea, zoom, request };

  useEffect(() => {
    const label = adapter.currentWindowLabel();
    return adapter.onEvent(PINCH_EVENT, (payload) => {
      const event = readPinchEvent(payload);
      if (event === null || event.label !== label) return;
      const { scrollArea: area, zoom: current, request: ask } = latest.current;
      if (event.phase === 'begin') {
        if (area === null || current === null) return;
        const box = area.getBoundingClientRect();
        const over = event.x >= box.left && event.x <= box.right && event.y >= box.top && event.y <= box.bottom;
        if (!over) return;
        pinch.current = { startPercent: current, lastPercent: current, updates: 0 };
        if (isTouchDiagOn()) {
          touchDiagLog(`canvas pinch begin at=(${event.x.toFixed(1)},${event.y.toFixed(1)}) over-canvas=true zoom=${current}`);
        }
        return;
      }
      const gesture = pinch.current;
      if (gesture === null) return;
      if (event.phase === 'update') {
        pinch.current = pinchUpdate(gesture, event.scale);
        ask({ kind: 'percent', clientX: event.x, clientY: event.y, percent: pinch.current.lastPercent });
        return;
      }
      if (isTouchDiagOn()) {
        touchDiagLog(
          `canvas pinch end updates=${gesture.updates} scale=${event.scale.toFixed(3)} zoom=${gesture.startPercent}->${gesture.lastPercent}`,
        );
      }
      pinch.current = null;
    });
  }, [adapter]);
}
