// The page's close-request handler, registered as the close hook of its own window.

import type { CloseMode } from '../../feature/desktop';
import type { NotesStore } from '../../stores/notes-store';
import type { PlatformAdapter } from '../../platform/adapter';
import { hostWindow } from '../../platform/host';
import { closeRequestHandler, type DirtyDrawingsDecision } from './closeRequestHandler';

/** The host's close request to the page of the window (the page decides what happens). */
const CLOSE_REQUESTED_EVENT = 'window:close-requested';

interface DirtyDrawingsCallbacks {
  readonly confirm: () => Promise<DirtyDrawingsDecision>;
  readonly saveAll: () => Promise<void>;
  readonly discardAll: () => Promise<void>;
}

export interface CloseHandlerOptions {
  readonly adapter: PlatformAdapter;
  readonly notesStore: Pick<NotesStore, 'flushOpenNote' | 'askAboutUnstoredText' | 'dropUnstoredTexts' | 'getState'>;
  /** Brings a hidden window up before a question is asked in it (the main window after the tray's Quit). */
  readonly showWindow?: () => Promise<void>;
  readonly applyPendingActions?: () => Promise<void>;
  readonly closeOtherWindows?: (decision: DirtyDrawingsDecision | null) => Promise<void>;
  readonly onBeforeDestroy?: () => Promise<void>;
  /** Without one every close is an exit. */
  readonly resolveCloseMode?: () => CloseMode;
  readonly dirtyDrawings?: DirtyDrawingsCallbacks;
}

/** Registers the handler; answers an unsubscribe that also works before the registration completed. */
export function installCloseHandler(options: CloseHandlerOptions): () => void {
  const { dirtyDrawings } = options;
  const handler = closeRequestHandler({
    flushOpenNote: () => options.notesStore.flushOpenNote(),
    unstoredNoteIds: () => [...options.notesStore.getState().unstoredNoteIds],
    askAboutUnstoredText: (ids) => options.notesStore.askAboutUnstoredText('window', ids),
    dropUnstoredTexts: (ids) => options.notesStore.dropUnstoredTexts(ids),
    ...(options.showWindow ? { showWindow: options.showWindow } : {}),
    ...(options.applyPendingActions ? { applyPendingActions: options.applyPendingActions } : {}),
    ...(options.closeOtherWindows ? { closeOtherWindows: options.closeOtherWindows } : {}),
    ...(options.onBeforeDestroy ? { onBeforeDestroy: options.onBeforeDestroy } : {}),
    ...(options.resolveCloseMode ? { resolveCloseMode: options.resolveCloseMode } : {}),
    hideWindow: () => hostWindow.hide(),
    destroyWindow: () => hostWindow.destroy(),
    ...(dirtyDrawings
      ? {
          confirmDirtyDrawings: dirtyDrawings.confirm,
          saveAllDirtyDrawings: dirtyDrawings.saveAll,
          discardAllDirtyDrawings: dirtyDrawings.discardAll,
        }
      : {}),
  });
  return options.adapter.onEvent(CLOSE_REQUESTED_EVENT, () => {
    void handler();
  });
}
