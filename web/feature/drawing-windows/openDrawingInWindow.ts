// Moving a drawing out of its tab into a window of its own. A dirty panel first writes its edits
// into the draft file and lets go (release "handoff"); a refusal keeps the drawing in its tab. A
// window that does not appear gives the drawing back to a tab, where the panel adopts the draft.

import type { DrawingPickup } from './returnDrawingToMain';
import type { WindowSaveRegistry } from './ports';

type DrawingRef = { readonly kind: 'drawing'; readonly id: string };

interface DrawingWindowStore {
  /** Some panel of the workspace has a tab of the drawing. */
  hasDrawingTab(id: string): boolean;
  popOutDrawing(id: string): boolean;
  receiveEntityHandoff(ref: DrawingRef, pickup?: DrawingPickup): Promise<void>;
}

export interface OpenDrawingWindowRequest {
  readonly ref: DrawingRef;
  readonly title: string;
  readonly drawingHandoff: DrawingPickup | null;
  /** Set only when the drawing left a tab: puts it back there. */
  readonly onRollback?: () => void;
}

export interface OpenDrawingInWindowDeps {
  readonly store: DrawingWindowStore;
  readonly saveRegistry: Pick<WindowSaveRegistry, 'release'>;
  readonly title: string;
  readonly onAborted: () => void;
  /** Creates the window (focusing an existing one instead); settles the notes store's bookkeeping. */
  readonly openWindow: (request: OpenDrawingWindowRequest) => Promise<unknown>;
}

export async function openDrawingInWindow(deps: OpenDrawingInWindowDeps, drawingId: string): Promise<'aborted' | 'opened'> {
  const ref: DrawingRef = { kind: 'drawing', id: drawingId };
  const inTab = deps.store.hasDrawingTab(drawingId);
  let pickup: DrawingPickup | null = null;
  if (inTab) {
    try {
      const answer = await deps.saveRegistry.release(drawingId, 'handoff');
      // A clean panel wrote nothing: the window opens the drawing from the database.
      if (answer !== null && answer.dirty !== false) pickup = { mode: answer.mode ?? 'view', undoLost: answer.undoLost ?? false };
    } catch (err) {
      console.error('[drawing-window] handoff aborted, the drawing stays in its tab', err);
      deps.onAborted();
      return 'aborted';
    }
  }
  deps.store.popOutDrawing(drawingId);
  const rollback = () => {
    deps.store.receiveEntityHandoff(ref, pickup ?? undefined).catch((err: unknown) => {
      console.error('[drawing-window] putting the drawing back into a tab failed', err);
    });
  };
  await deps.openWindow({ ref, title: deps.title, drawingHandoff: pickup, ...(inTab ? { onRollback: rollback } : {}) });
  return 'opened';
}
