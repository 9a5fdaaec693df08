// What a satellite page installs after its boot, inside the desktop host only: its close handler
// (every close is an exit) and the handler of an exit without asking, the "window-focus" it sends now and on every focus of its window, and
// the retry of its unstored texts on every focus.

import { sendWindowFocus } from '../../feature/windows';
import type { PlatformAdapter } from '../../platform/adapter';
import { isDesktopRuntime } from '../../platform/runtime';
import { flushAllTaskPending } from '../../stores/tasks-store';
import { installCloseHandler } from '../close/installCloseHandler';
import { installExitHandler } from '../close/installExitHandler';
import { installRetryOnFocus } from '../saves/retryOnFocus';
import type { SatelliteBootResult } from '../main/bootTypes';

const WINDOW_FOCUSED_EVENT = 'window:focus';

export function installSatelliteHandlers(adapter: PlatformAdapter, result: SatelliteBootResult): () => void {
  if (!isDesktopRuntime()) return () => {};
  const stopClose = installCloseHandler({
    adapter,
    notesStore: result.notesStore,
    applyPendingActions: () => flushAllTaskPending(),
    onBeforeDestroy: result.onBeforeDestroy,
    ...(result.dirtyDrawings ? { dirtyDrawings: result.dirtyDrawings } : {}),
  });
  const stopExit = installExitHandler({ adapter, notesStore: result.notesStore, applyPendingActions: () => flushAllTaskPending() });
  sendWindowFocus(adapter, result.focusRef);
  const stopFocus = adapter.onEvent(WINDOW_FOCUSED_EVENT, () => sendWindowFocus(adapter, result.focusRef));
  const stopRetry = installRetryOnFocus(adapter, result.notesStore);
  return () => {
    stopClose();
    stopExit();
    stopFocus();
    stopRetry();
  };
}
