// What the main page installs once its stores exist, inside the desktop host only: the close
// handler and the handler of an exit without asking (with the notice of texts an earlier one kept),
// the retry of unstored texts on every focus, the desktop integration, and the listener
// for entities coming back from windows.

import { notifications } from '@mantine/notifications';
import { readReturnedDrawing, type DrawingPickup } from '../../feature/drawing-windows';
import { installDesktopIntegration, resolveMainCloseMode, type CaptureHandlers } from '../../feature/desktop';
import {
  announceMainWindowReady,
  closeOtherWindows,
  ENTITY_RETURN_EVENT,
  openQuickNoteWindow,
  readEntityReturn,
} from '../../feature/windows';
import { i18n } from '../../locales';
import { showMainWindow } from '../../platform/commands';
import { isDesktopRuntime } from '../../platform/runtime';
import { flushAllTaskPending } from '../../stores/tasks-store';
import { startGlobalHotkeys } from '../../components/shortcuts/startupHotkeys';
import { installCloseHandler } from '../close/installCloseHandler';
import { installExitHandler } from '../close/installExitHandler';
import { installRetryOnFocus } from '../saves/retryOnFocus';
import { installUnsavedWorkReport } from '../saves/reportUnsavedWork';
import { hostWindow } from '../../platform/host';
import { QUICK_NOTE_INPUT, type MainBootResult } from './mainBoot';
import { showUnsavedNotesNotice } from './unsavedNotesNotice';

/** Answers the function that removes everything installed. */
export function installMainWindowHandlers(boot: MainBootResult, capture: CaptureHandlers): () => void {
  if (!isDesktopRuntime()) return () => {};
  const { adapter, notesStore, drawings, remoteWindows } = boot;

  const stopClose = installCloseHandler({
    adapter,
    notesStore,
    applyPendingActions: () => flushAllTaskPending(),
    closeOtherWindows: async (decision) => {
      if (decision === 'save-all' || decision === 'discard-all') await drawings.announceExitResolved(decision);
      return closeOtherWindows();
    },
    onBeforeDestroy: () => drawings.drainDrawingSaveTails(),
    showWindow: () => showMainWindow(),
    resolveCloseMode: () => resolveMainCloseMode(adapter),
    dirtyDrawings: {
      confirm: async () => {
        await remoteWindows.prune();
        return drawings.confirmAppExit();
      },
      saveAll: drawings.saveAllDirty,
      prepareDiscardAll: drawings.prepareDiscardAllDirty,
    },
  });

  const stopExit = installExitHandler({ adapter, notesStore, applyPendingActions: () => flushAllTaskPending() });
  void showUnsavedNotesNotice(adapter);

  const stopRetry = installRetryOnFocus(adapter, notesStore);
  const stopReport = installUnsavedWorkReport(notesStore, i18n, hostWindow);

  const stopDesktop = installDesktopIntegration({
    adapter,
    capture,
    openQuickNote: () =>
      openQuickNoteWindow({
        adapter,
        createNote: () => notesStore.createNote(QUICK_NOTE_INPUT),
        title: i18n.t('editor.untitled'),
        mruOrder: notesStore.getState().satelliteMruOrder,
        isEvictable: boot.isEvictable,
      }),
    openDrawing: (id) => notesStore.openDrawingTab(id),
    backgroundStatus: () => i18n.t('settings.backgroundStatus'),
    backgroundReason: () => i18n.t('settings.backgroundReason'),
  });

  // Only where the program registers system-wide shortcuts itself (not on Linux).
  void startGlobalHotkeys(adapter);

  const stopReturn = adapter.onEvent(ENTITY_RETURN_EVENT, (payload) => {
    const incoming = readEntityReturn(payload);
    if (incoming === null) return;
    let pickup: DrawingPickup | undefined;
    if (incoming.ref.kind === 'drawing') {
      const drawing = readReturnedDrawing(incoming.ref.id, incoming.drawing);
      if (drawing === null) return;
      pickup = drawing.pickup ?? undefined;
    }
    void (async () => {
      try {
        await showMainWindow();
      } catch (err) {
        console.error('entity return: showing the main window failed', err);
      }
      try {
        await notesStore.receiveEntityHandoff(incoming.ref, pickup);
      } catch (err) {
        console.error('entity return: applying the incoming handoff failed', err);
        notifications.show({ color: 'red', message: i18n.t('drawingPanel.handoffFailed') });
      }
    })();
  });

  // Windows that outlived an earlier main window wait for this one to take what they hand back.
  announceMainWindowReady(adapter);

  return () => {
    stopClose();
    stopExit();
    stopRetry();
    stopReport();
    stopDesktop();
    stopReturn();
  };
}
