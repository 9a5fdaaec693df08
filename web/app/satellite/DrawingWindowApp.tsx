// A drawing in a window of its own. The drawing id of the window's URL becomes a file name (its
// draft file), so it must be one plain file-name component; any other id is a drawing that does
// not exist: logged, and the window goes.

import { useEffect } from 'react';
import { plainDrawingIdOrNull } from '../../domain/drawings';
import { WINDOW_PRESENCE_EVENT, type DrawingHandoff } from '../../feature/windows';
import { emit, hostWindow, isDesktopRuntime } from '../../platform/host';
import { bootstrapDrawingWindow } from './drawingWindowBootstrap';
import { SatelliteBootstrap } from './SatelliteBootstrap';

/** The window of an id no drawing can have: announces itself closed and goes. */
function MissingDrawingWindow({ drawingId }: { drawingId: string }) {
  useEffect(() => {
    if (!isDesktopRuntime()) return;
    void (async () => {
      try {
        await emit(WINDOW_PRESENCE_EVENT, { ref: { kind: 'drawing', id: drawingId }, stage: 'closed' });
        await hostWindow.destroy();
      } catch (err) {
        console.error('[drawing-window] closing the window of a missing drawing failed', err);
      }
    })();
  }, [drawingId]);
  return null;
}

export function DrawingWindowApp({ drawingId, drawingHandoff }: { drawingId: string; drawingHandoff: DrawingHandoff | null }) {
  const plainId = plainDrawingIdOrNull(drawingId, '[drawing-window] window URL');
  if (plainId === null) return <MissingDrawingWindow drawingId={drawingId} />;
  return (
    <SatelliteBootstrap
      bootstrap={(adapter, deviceId, isEvictable) => bootstrapDrawingWindow(adapter, deviceId, plainId, drawingHandoff, isEvictable)}
    >
      {(boot) => boot.content}
    </SatelliteBootstrap>
  );
}
