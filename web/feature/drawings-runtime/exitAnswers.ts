// What the main window does with the exit question's answer: save every dirty drawing here and in
// the drawing windows, or let them go; both first park the drawings that went to the Trash.

import type { DirtyDrawingsStore, DrawingSaveRegistry, ParkResult, RemoteDrawingWindowsPort } from '../../domain/drawing-close';
import { deleteDrawingDraftFile } from '../../domain/drawings';
import type { PlatformAdapter } from '../../platform/adapter/types';

export interface ExitDeps {
  readonly adapter: PlatformAdapter;
  readonly drawingsDir: () => Promise<string | null>;
  readonly dirtyStore: DirtyDrawingsStore;
  readonly localRegistry: DrawingSaveRegistry;
  readonly saveRegistry: DrawingSaveRegistry;
  readonly remote: RemoteDrawingWindowsPort | null;
  listDirtyDrawings(): string[];
  isForeign(id: string): boolean;
  parkTrashed(ids: readonly string[], report: boolean): Promise<ParkResult>;
}

/** Saves every local and foreign dirty drawing (unsaveable ones answer skipped), then parks the trashed ones. */
export async function saveAllDirtyDrawings(deps: ExitDeps): Promise<void> {
  const ids = deps.listDirtyDrawings();
  if (ids.length === 0) return;
  await deps.saveRegistry.saveAll(ids);
  await deps.parkTrashed(ids, false);
}

/**
 * For a "discard-all" exit: parks the trashed ones now, and answers the act that lets every other
 * dirty drawing go, here with its draft file and in the drawing windows. Which drawings those are is
 * taken now, while the drawing windows still tell theirs; the act is meant to run once the exit
 * really goes on (a window kept at the user's word stops it, and then nothing is let go).
 */
export async function prepareDiscardAllDirtyDrawings(deps: ExitDeps): Promise<() => Promise<void>> {
  const ids = deps.listDirtyDrawings();
  if (ids.length === 0) return async () => {};
  const trashed = new Set(ids.filter((id) => deps.saveRegistry.unsaveableReason(id) === 'trashed'));
  await deps.parkTrashed(ids, false);
  const local = ids.filter((id) => !deps.isForeign(id) && !trashed.has(id));
  const foreign = ids.filter((id) => deps.isForeign(id) && !trashed.has(id));
  return async () => {
    const dir = await deps.drawingsDir();
    for (const id of local) {
      // A mounted panel lets go first, so that no pending draft write brings the file back.
      const released = await deps.localRegistry.release(id, 'discard-any').catch((err: unknown) => {
        console.error('[drawings] discarding an unsaved drawing failed; deleting its draft file', err);
        return null;
      });
      if (released === null) await deleteDrawingDraftFile(deps.adapter, dir, id);
    }
    // A drawing window that is gone by now has left its draft file; the port deletes it.
    if (foreign.length > 0 && deps.remote !== null) await deps.remote.discard(foreign);
  };
}
