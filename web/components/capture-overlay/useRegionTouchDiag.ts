// While the touch-diagnostics log is on, every press on the annotating overlay is described
// against the region's handles and logged.

import { useEffect, useRef } from 'react';
import { regionHitLine, regionHitTest, type CaptureRegion, type FrameSize } from '../../domain/capture-overlay';
import { isTouchDiagOn, touchDiagLog } from '../../feature/desktop';

export function useRegionTouchDiag(region: CaptureRegion | null, frame: FrameSize | null, coarse: boolean, enabled: boolean): void {
  const latest = useRef({ region, frame, coarse });
  latest.current = { region, frame, coarse };
  useEffect(() => {
    if (!enabled) return;
    const onDown = (event: PointerEvent) => {
      const { region: r, frame: f, coarse: c } = latest.current;
      if (r === null || f === null || !isTouchDiagOn()) return;
      const press = { clientX: event.clientX, clientY: event.clientY, viewportWidth: window.innerWidth, coarse: c };
      touchDiagLog(regionHitLine(event.pointerType, press, regionHitTest(press, r, f)));
    };
    window.addEventListener('pointerdown', onDown, { capture: true, passive: true });
    return () => window.removeEventListener('pointerdown', onDown, { capture: true });
  }, [enabled]);
}
