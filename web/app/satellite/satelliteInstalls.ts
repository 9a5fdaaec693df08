// What a satellite page installs after its boot, inside the desktop host only: its close handler
// (every close is an exit; a question it puts raises and focuses its window at once, and the other
// windows hear how the close went), the handler of an exit without asking, the "window-focus" it
// sends now and on every focus of its window, the retry of its unstored texts on every focus, and
// the host's word of those texts.

import { sendCloseOutcome, sendWindowFocus } from '../../feature/windows';
import { i18n } from '../../locales';
import type { PlatformAdapter } from '../../platform/adapter';
import { currentWindowLabel, hostWindow } from '../../platform/host';
import { isDesktopRuntime } from '../../platform/runtime';
import { flushAllTaskPending } from '../../stores/tasks-store';
import { installCloseHandler } from '../close/installCloseHandler';
import { installExitHandler } from '../close/installExitHandler';
import { installRetryOnFocus } from '../saves/retryOnFocus';
import { installUnsavedWorkReport } from '../saves/reportUnsavedWork';
import type { SatelliteBootResult } from '../main/bootTypes';

const WINDOW_FOCUSED_EVENT = 'window:focus';

/** A satellite closes no other window: its "discard all" is let go as its own close goes on. */
function satelliteDirtyDrawings(drawings: NonNullable<SatelliteBootResult['dirtyDrawings']>) {
  return { confirm: drawings.confirm, saveAll: drawings.saveAll, prepareDiscardAll: async () => drawings.discardAll };
}

export function installSatelliteHandlers(adapter: PlatformAdapter, result: SatelliteBootResult): () => void {
  if (!isDesktopRuntime()) return () => {};
  const stopClose = installCloseHandler({
    adapter,
    notesStore: result.notesStore,
    applyPendingActions: () => flushAllTaskPending(),
    onBeforeDestroy: result.onBeforeDestroy,
    // The question is where the user looks: this window comes up over the others with the keys.
    showWindow: async () => {
      await hostWindow.unminimize().catch((err: unknown) => console.error('[close] unminimizing for the question failed', err));
      await hostWindow.setFocus();
    },
    reportOutcome: (outcome) => {
      const label = currentWindowLabel();
      if (label !== null) sendCloseOutcome(adapter, label, outcome);
    },
    ...(result.dirtyDrawings ? { dirtyDrawings: satelliteDirtyDrawings(result.dirtyDrawings) } : {}),
  });
  const stopExit = installExitHandler({ adapter, notesStore: result.notesStore, applyPendingActions: () => flushAllTaskPending() });
  sendWindowFocus(adapter, result.focusRef);
  const stopFocus = adapter.onEvent(WINDOW_FOCUSED_EVENT, () => sendWindowFocus(adapter, result.focusRef));
  const stopRetry = installRetryOnFocus(adapter, result.notesStore);
  const stopReport = installUnsavedWorkReport(result.notesStore, i18n, hostWindow);
  return () => {
    stopClose();
    stopExit();
    stopFocus();
    stopRetry();
    stopReport();
  };
}
