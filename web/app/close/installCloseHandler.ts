// The page's close-request handler, registered as the close hook of its own window. A page that
// reports how its closes go tells the windows when it is asking the user and when a close ends
// with its window kept (the main window's exit waits for those answers).

import type { CloseMode } from '../../feature/desktop';
import type { CloseOutcome } from '../../feature/windows';
import type { NotesStore } from '../../stores/notes-store';
import type { PlatformAdapter } from '../../platform/adapter';
import { hostWindow } from '../../platform/host';
import { closeRequestHandler, type DirtyDrawingsDecision, type DiscardDrawings } from './closeRequestHandler';

/** The host's close request to the page of the window (the page decides what happens). */
const CLOSE_REQUESTED_EVENT = 'window:close-requested';

interface DirtyDrawingsCallbacks {
  readonly confirm: () => Promise<DirtyDrawingsDecision>;
  readonly saveAll: () => Promise<void>;
  /** See `CloseCallbacks.prepareDiscardAllDirtyDrawings`. */
  readonly prepareDiscardAll: () => Promise<DiscardDrawings>;
}

export interface CloseHandlerOptions {
  readonly adapter: PlatformAdapter;
  readonly notesStore: Pick<NotesStore, 'flushOpenNote' | 'askAboutUnstoredText' | 'dropUnstoredTexts' | 'getState'>;
  /** Brings a hidden window up before a question is asked in it (the main window after the tray's Quit). */
  readonly showWindow?: () => Promise<void>;
  /** Told when a question about the close is put, and when a close ends with the window kept. */
  readonly reportOutcome?: (outcome: CloseOutcome) => void;
  readonly applyPendingActions?: () => Promise<void>;
  readonly closeOtherWindows?: (decision: DirtyDrawingsDecision | null) => Promise<boolean | void>;
  readonly onBeforeDestroy?: () => Promise<void>;
  /** Without one every close is an exit. */
  readonly resolveCloseMode?: () => CloseMode;
  readonly dirtyDrawings?: DirtyDrawingsCallbacks;
}

/** Registers the handler; answers an unsubscribe that also works before the registration completed. */
export function installCloseHandler(options: CloseHandlerOptions): () => void {
  const { dirtyDrawings, reportOutcome } = options;
  // Whether the close under way has closed or hidden its window.
  let closing = false;
  const showWindow = options.showWindow;
  const handler = closeRequestHandler({
    flushOpenNote: () => options.notesStore.flushOpenNote(),
    unstoredNoteIds: () => [...options.notesStore.getState().unstoredNoteIds],
    askAboutUnstoredText: (ids) => options.notesStore.askAboutUnstoredText('window', ids),
    dropUnstoredTexts: (ids) => options.notesStore.dropUnstoredTexts(ids),
    ...(showWindow || reportOutcome
      ? {
          showWindow: async () => {
            reportOutcome?.('asking');
            await showWindow?.();
          },
        }
      : {}),
    ...(options.applyPendingActions ? { applyPendingActions: options.applyPendingActions } : {}),
    ...(options.closeOtherWindows ? { closeOtherWindows: options.closeOtherWindows } : {}),
    ...(options.onBeforeDestroy ? { onBeforeDestroy: options.onBeforeDestroy } : {}),
    ...(options.resolveCloseMode ? { resolveCloseMode: options.resolveCloseMode } : {}),
    hideWindow: () => {
      closing = true;
      return hostWindow.hide();
    },
    destroyWindow: () => {
      closing = true;
      return hostWindow.destroy();
    },
    ...(dirtyDrawings
      ? {
          confirmDirtyDrawings: dirtyDrawings.confirm,
          saveAllDirtyDrawings: dirtyDrawings.saveAll,
          prepareDiscardAllDirtyDrawings: dirtyDrawings.prepareDiscardAll,
        }
      : {}),
  });
  let inFlight = false;
  return options.adapter.onEvent(CLOSE_REQUESTED_EVENT, () => {
    // A request that comes while one is handled goes to the handler as it is; the outcome told is
    // the first one's.
    if (inFlight || reportOutcome === undefined) {
      void handler();
      return;
    }
    inFlight = true;
    closing = false;
    void handler().finally(() => {
      inFlight = false;
      if (!closing) reportOutcome('kept');
    });
  });
}
