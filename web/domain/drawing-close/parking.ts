// Parking the unsaved edits of dirty drawings that went to the Trash: their panels write the edits
// into the draft file and let go, so restoring the drawing brings them back. Drawings gone for good
// ("missing") are left alone. Foreign drawings are parked by their own windows.

import { isDrawingReleaseRefused, type DrawingUnsaveableReason } from '../drawing-panel';
import type { ParkResult } from './closeGate';
import type { RemoteDrawingWindowsPort } from './remotePort';
import type { DrawingSaveRegistry } from './saveRegistry';

export interface ParkingDeps {
  /** The page's own registry (its mounted panels). */
  readonly local: DrawingSaveRegistry;
  /** Whether an id is dirty in a drawing window and not here. */
  readonly isForeign: (id: string) => boolean;
  readonly remote: RemoteDrawingWindowsPort | null;
  /** Reports the first refusal (a failure notification). */
  readonly reportCloseRefusal: (error: unknown) => void;
}

function foreignReason(remote: RemoteDrawingWindowsPort | null, id: string): DrawingUnsaveableReason | null {
  return remote?.mirror.stateOf(id)?.unsaveable ?? null;
}

export async function parkTrashedDrawings(deps: ParkingDeps, ids: readonly string[], report: boolean): Promise<ParkResult> {
  const parked: string[] = [];
  const refused: string[] = [];
  let firstRefusal: unknown = null;
  const foreign = ids.filter((id) => deps.isForeign(id) && foreignReason(deps.remote, id) === 'trashed');
  for (const id of ids) {
    if (deps.isForeign(id) || deps.local.unsaveableReason(id) !== 'trashed') continue;
    try {
      await deps.local.release(id, 'park');
      parked.push(id);
    } catch (err) {
      if (isDrawingReleaseRefused(err) && err.outcome === 'no-file-layer') {
        parked.push(id);
        continue;
      }
      console.error('[drawings] the unsaved buffer of a trashed drawing was not parked; its draft file is left as is', err);
      refused.push(id);
      if (firstRefusal === null) firstRefusal = err;
    }
  }
  if (foreign.length > 0 && deps.remote !== null) {
    try {
      await deps.remote.park(foreign);
    } catch (err) {
      console.error('[drawings] the windows owning trashed drawings were not asked to park their buffers', err);
    }
  }
  if (report && firstRefusal !== null) deps.reportCloseRefusal(firstRefusal);
  return { parked, refused };
}
