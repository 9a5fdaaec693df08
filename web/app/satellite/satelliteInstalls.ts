// What a satellite page installs after its boot, inside the desktop host only: its close handler
// (every close is an exit) and the "window-focus" it sends now and on every focus of its window.

import { sendWindowFocus } from '../../feature/windows';
import type { PlatformAdapter } from '../../platform/adapter';
import { isDesktopRuntime } from '../../platform/runtime';
import { installCloseHandler } from '../close/installCloseHandler';
import type { BootSeams, SatelliteBootResult } from '../main/seams';

export const WINDOW_FOCUSED_EVENT = 'window:focus';

export function installSatelliteHandlers(adapter: PlatformAdapter, result: SatelliteBootResult, seams: BootSeams): () => void {
  if (!isDesktopRuntime()) return () => {};
  const stopClose = installCloseHandler({
    adapter,
    notesStore: result.notesStore,
    applyPendingActions: () => seams.applyPendingTaskActions(),
    onBeforeDestroy: result.onBeforeDestroy,
    ...(result.dirtyDrawings ? { dirtyDrawings: result.dirtyDrawings } : {}),
  });
  sendWindowFocus(adapter, result.focusRef);
  const stopFocus = adapter.onEvent(WINDOW_FOCUSED_EVENT, () => sendWindowFocus(adapter, result.focusRef));
  return () => {
    stopClose();
    stopFocus();
  };
}
