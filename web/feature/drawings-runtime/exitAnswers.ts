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
 * Parks the trashed ones, lets every other local dirty drawing go with its draft file, and asks
 * the drawing windows to discard theirs.
 */
export async function discardAllDirtyDrawings(deps: ExitDeps): Promise<void> {
  const ids = deps.listDirtyDrawings();
  if (ids.length === 0) return;
  const trashed = new Set(ids.filter((id) => deps.saveRegistry.unsaveableReason(id) === 'trashed'));
  await deps.parkTrashed(ids, false);
  const dir = await deps.drawingsDir();
  const local = ids.filter((id) => !deps.isForeign(id) && !trashed.has(id));
  for (const id of local) {
    // A mounted panel lets go first, so that no pending draft write brings the file back.
    const released = await deps.localRegistry.release(id, 'discard-any').catch((err: unknown) => {
      console.error('[drawings] discarding an unsaved drawing failed; deleting its draft file', err);
      return null;
    });
    if (released === null) await deleteDrawingDraftFile(deps.adapter, dir, id);
  }
  const foreign = ids.filter((id) => deps.isForeign(id) && !trashed.has(id));
  if (foreign.length > 0 && deps.remote !== null) await deps.remote.discard(foreign);
}
