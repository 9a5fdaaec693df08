// Moving drawings to the trash or deleting them for good, and what then happens to their open
// tabs: a trashed drawing's unsaved edits are parked in its draft file before its tab closes (so a
// restore brings them back); when they cannot be parked the tab stays open with them.

import { isDrawingReleaseRefused, shouldLogReleaseRefusal, type DrawingReleaseKind } from '../../domain/drawing-panel';

export type DrawingRemovalMode = 'trash' | 'forever';

export interface RemoveDrawingsDeps<CloseOption> {
  softDeleteDrawings(ids: readonly string[]): Promise<void>;
  permanentlyDeleteDrawings(ids: readonly string[]): Promise<void>;
  /** Drops the drawing's unsaved mark. */
  forgetDrawing(id: string): void;
  /** Closes the drawing's tab (through the close gate). */
  closeDrawingTab(id: string, option?: CloseOption): Promise<unknown>;
  /** Lets the mounted panel go; throws when its unsaved state could not be kept. */
  release(id: string, kind: DrawingReleaseKind): Promise<unknown>;
}

const PARK_FAILED = '[remove-drawings] the unsaved buffer of a trashed drawing was not parked; its tab stays open';
const CLOSE_FAILED = '[remove-drawings] the tab of a removed drawing could not be closed';

/**
 * Removes the drawings, then lets go of each one's tab in order. A failure of the removal itself
 * reaches the caller; a tab that cannot be closed afterwards is only logged, the drawings being gone.
 */
export async function removeDrawings<CloseOption>(
  deps: RemoveDrawingsDeps<CloseOption>,
  mode: DrawingRemovalMode,
  ids: readonly string[],
  closeOption?: CloseOption,
): Promise<void> {
  if (ids.length === 0) return;
  if (mode === 'trash') await deps.softDeleteDrawings(ids);
  else await deps.permanentlyDeleteDrawings(ids);
  for (const id of ids) {
    if (mode === 'trash') {
      try {
        await deps.release(id, 'park');
      } catch (error) {
        if (!isDrawingReleaseRefused(error) || shouldLogReleaseRefusal(error)) console.error(PARK_FAILED, error);
        continue;
      }
    }
    deps.forgetDrawing(id);
    try {
      await deps.closeDrawingTab(id, closeOption);
    } catch (error) {
      console.error(CLOSE_FAILED, error);
    }
  }
}
