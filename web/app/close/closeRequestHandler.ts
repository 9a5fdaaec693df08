// What a page does when its window is asked to close: save what is pending, then exit (closing the
// other windows first, for the main window) or hide. The default close is always cancelled; the
// page closes or hides its window itself.

import type { CloseMode } from '../../feature/desktop';

export type DirtyDrawingsDecision = 'cancel' | 'save-all' | 'discard-all' | 'proceed';

export interface CloseCallbacks {
  /** The notes store closes its open note, saving pending content. */
  readonly flushOpenNote: () => Promise<void>;
  /** Pending task commits, waited for at most 3000 ms. */
  readonly applyPendingActions?: () => Promise<void>;
  readonly closeOtherWindows?: (decision: DirtyDrawingsDecision | null) => Promise<void>;
  readonly onBeforeDestroy?: () => Promise<void>;
  readonly resolveCloseMode?: () => CloseMode;
  readonly hideWindow?: () => Promise<void>;
  readonly destroyWindow: () => Promise<void>;
  readonly confirmDirtyDrawings?: () => Promise<DirtyDrawingsDecision>;
  readonly saveAllDirtyDrawings?: () => Promise<void>;
  readonly discardAllDirtyDrawings?: () => Promise<void>;
}

export interface CloseRequestHandler {
  (): Promise<void>;
}

/**
 * The close-request handler of a page. One close runs at a time (a request that comes while one is
 * being handled is dropped). When saving the open note fails, the window stays open so that its
 * text is not lost with it (the store has shown the failure); a further close request closes it
 * even if that save fails again.
 */
export function closeRequestHandler(callbacks: CloseCallbacks): CloseRequestHandler {
  let running = false;
  let previousFlushFailed = false;

  const handle = async (): Promise<void> => {
    const mode: CloseMode = callbacks.resolveCloseMode?.() ?? 'exit';
    let decision: DirtyDrawingsDecision | null = null;

    if (mode === 'exit' && callbacks.confirmDirtyDrawings) {
      decision = await callbacks.confirmDirtyDrawings();
      if (decision === 'cancel') return;
      if (decision === 'save-all') {
        try {
          await callbacks.saveAllDirtyDrawings?.();
        } catch (err) {
          console.error('closeRequestHandler: saving dirty drawings failed (app stays open):', err);
          return;
        }
      } else if (decision === 'discard-all') {
        try {
          await callbacks.discardAllDirtyDrawings?.();
        } catch (err) {
          console.error('closeRequestHandler: discarding drawing drafts failed (window will still close):', err);
        }
      }
    }

    try {
      await callbacks.flushOpenNote();
      previousFlushFailed = false;
    } catch (err) {
      if (!previousFlushFailed) {
        previousFlushFailed = true;
        console.error('closeRequestHandler: flushOpenNote failed (the window stays open so that the text is not lost):', err);
        return;
      }
      console.error('closeRequestHandler: flushOpenNote failed again (window will still close):', err);
    }

    if (callbacks.applyPendingActions) {
      try {
        await callbacks.applyPendingActions();
      } catch (err) {
        console.error('closeRequestHandler: applyPendingActions failed (window will still close):', err);
      }
    }

    try {
      if (mode === 'exit') {
        await callbacks.closeOtherWindows?.(decision);
        await callbacks.onBeforeDestroy?.();
      }
    } catch (err) {
      console.error('closeRequestHandler: closing the other windows failed (window will still close):', err);
    }

    if (mode === 'hide' && callbacks.hideWindow) await callbacks.hideWindow();
    else await callbacks.destroyWindow();
  };

  return async () => {
    if (running) return;
    running = true;
    try {
      await handle();
    } catch (err) {
      console.error('closeRequestHandler: the close failed', err);
    } finally {
      running = false;
    }
  };
}
