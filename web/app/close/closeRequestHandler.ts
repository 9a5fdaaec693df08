// What a page does when its window is asked to close: save what is pending, then exit (closing the
// other windows first, for the main window) or hide. The default close is always cancelled; the
// page closes or hides its window itself.
//
// An exit never drops text that could not be stored unless the user chose that for this very
// close: the page asks (keep the window, copy the text, or close and lose it), and the question
// goes by itself, letting the close go on, once the text is stored. A window that only hides keeps
// the text and its retries, and asks nothing.
//
// Every question of an exit is asked before anything is acted on: texts the user chose to lose are
// dropped, and unsaved drawings discarded, only once every answer said to go on, in every window. An exit cancelled
// at a later question leaves those texts waiting, written again and marked as not stored.

import type { CloseMode } from '../../feature/desktop';
import type { UnstoredAnswer } from '../../stores/notes-store';

export type DirtyDrawingsDecision = 'cancel' | 'save-all' | 'discard-all' | 'proceed';

export interface CloseCallbacks {
  /** The notes store closes its open note, saving pending content. */
  readonly flushOpenNote: () => Promise<void>;
  /** The notes of this page whose text is not stored (a write of it failed). */
  readonly unstoredNoteIds?: () => readonly string[];
  /** Asks whether to close over those of the texts; see `NotesActions.askAboutUnstoredText`. */
  readonly askAboutUnstoredText?: (ids: readonly string[]) => Promise<UnstoredAnswer>;
  /** Drops the texts the user chose to lose, as the window goes; see `NotesActions.dropUnstoredTexts`. */
  readonly dropUnstoredTexts?: (ids: readonly string[]) => void;
  /** Brings the window up (it may be hidden) so that a question can be seen. */
  readonly showWindow?: () => Promise<void>;
  /** Pending task commits, waited for at most 3000 ms. */
  readonly applyPendingActions?: () => Promise<void>;
  /** Closes the other windows, waiting for each one's answer; false when one of them was kept. */
  readonly closeOtherWindows?: (decision: DirtyDrawingsDecision | null) => Promise<boolean | void>;
  readonly onBeforeDestroy?: () => Promise<void>;
  readonly resolveCloseMode?: () => CloseMode;
  readonly hideWindow?: () => Promise<void>;
  readonly destroyWindow: () => Promise<void>;
  readonly confirmDirtyDrawings?: () => Promise<DirtyDrawingsDecision>;
  readonly saveAllDirtyDrawings?: () => Promise<void>;
  /**
   * Takes which unsaved drawings a "discard all" exit lets go (while every window still tells its
   * own), and answers the act that lets them go, run once every other window went.
   */
  readonly prepareDiscardAllDirtyDrawings?: () => Promise<DiscardDrawings>;
}

/** Lets go of the unsaved drawings an exit was told to discard. */
export type DiscardDrawings = () => Promise<void>;

export interface CloseRequestHandler {
  (): Promise<void>;
}

/**
 * Saves every pending text; for an exit, asks about the texts that are still not stored and that
 * the user has not yet chosen to lose (`losing`, which a "close and lose" answer adds to). Answers
 * whether the close goes on.
 */
async function settleTexts(callbacks: CloseCallbacks, mode: CloseMode, losing: Set<string>): Promise<boolean> {
  let unstored: string[];
  for (;;) {
    try {
      await callbacks.flushOpenNote();
      return true;
    } catch (err) {
      const all = callbacks.unstoredNoteIds?.() ?? [];
      if (all.length === 0) {
        console.error('closeRequestHandler: flushOpenNote failed (window will still close):', err);
        return true;
      }
      unstored = all.filter((id) => !losing.has(id));
      if (unstored.length === 0) return true;
      if (mode === 'hide') {
        console.warn('closeRequestHandler: the window hides with texts not stored; they are written again meanwhile', err);
        return true;
      }
      if (callbacks.askAboutUnstoredText === undefined) {
        console.error('closeRequestHandler: texts are not stored and nobody can be asked (the window stays open):', err);
        return false;
      }
    }
    try {
      await callbacks.showWindow?.();
    } catch (err) {
      console.error('closeRequestHandler: showing the window for the question failed', err);
    }
    const answer = await callbacks.askAboutUnstoredText(unstored);
    if (answer === 'keep') return false;
    // "discard": those texts are to be lost, once the close goes on; "stored": they are in. Either
    // way whatever else waits is written (and asked about) again.
    if (answer === 'discard') for (const id of unstored) losing.add(id);
  }
}

/**
 * The close-request handler of a page. One close runs at a time (a request that comes while one is
 * being handled is dropped). Each request decides anew: nothing is carried from an earlier one.
 */
export function closeRequestHandler(callbacks: CloseCallbacks): CloseRequestHandler {
  let running = false;

  const handle = async (): Promise<void> => {
    const mode: CloseMode = callbacks.resolveCloseMode?.() ?? 'exit';
    let decision: DirtyDrawingsDecision | null = null;
    const losing = new Set<string>();

    // Texts already known not to be stored are asked about before the drawings are.
    const askFirst = mode === 'exit' && (callbacks.unstoredNoteIds?.().length ?? 0) > 0;
    if (askFirst && !(await settleTexts(callbacks, mode, losing))) return;

    if (mode === 'exit' && callbacks.confirmDirtyDrawings) {
      decision = await callbacks.confirmDirtyDrawings();
      if (decision === 'cancel') return;
      // Saving loses nothing: it is done before the texts are settled.
      if (decision === 'save-all') {
        try {
          await callbacks.saveAllDirtyDrawings?.();
        } catch (err) {
          console.error('closeRequestHandler: saving dirty drawings failed (app stays open):', err);
          return;
        }
      }
    }

    if (!askFirst && !(await settleTexts(callbacks, mode, losing))) return;

    // Every answer here said to go on. The drawings to discard are taken now; they are let go once
    // every other window went too (a window kept at the user's word stops the exit).
    let discardDrawings: DiscardDrawings | null = null;
    if (decision === 'discard-all') {
      try {
        discardDrawings = (await callbacks.prepareDiscardAllDirtyDrawings?.()) ?? null;
      } catch (err) {
        console.error('closeRequestHandler: discarding drawing drafts failed (window will still close):', err);
      }
    }

    if (callbacks.applyPendingActions) {
      try {
        await callbacks.applyPendingActions();
      } catch (err) {
        console.error('closeRequestHandler: applyPendingActions failed (window will still close):', err);
      }
    }

    if (mode === 'exit') {
      let othersWent = true;
      try {
        othersWent = (await callbacks.closeOtherWindows?.(decision)) !== false;
      } catch (err) {
        console.error('closeRequestHandler: closing the other windows failed (window will still close):', err);
      }
      // A window kept at the user's word keeps this one too: the exit stops here, nothing let go.
      if (!othersWent) return;
      if (discardDrawings !== null) {
        try {
          await discardDrawings();
        } catch (err) {
          console.error('closeRequestHandler: discarding drawing drafts failed (window will still close):', err);
        }
      }
      try {
        await callbacks.onBeforeDestroy?.();
      } catch (err) {
        console.error('closeRequestHandler: the last work before the window goes failed (window will still close):', err);
      }
    }

    // The texts the user chose to lose go with the window.
    if (losing.size > 0) callbacks.dropUnstoredTexts?.([...losing]);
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
