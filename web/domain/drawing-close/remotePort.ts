// What the close gate and its dialog need of the drawings held dirty in other windows (the main
// window's view of its drawing windows). The window protocol implements it.

import type { DrawingUnsaveableReason } from '../drawing-panel';

/** What a drawing window last told about its drawing. */
export interface MirroredDrawingState {
  readonly title: string | null;
  readonly unsaveable: DrawingUnsaveableReason | null;
}

interface DrawingWindowMirrorPort {
  stateOf(id: string): MirroredDrawingState | null;
  isDirty(id: string): boolean;
}

export interface RemoteDrawingWindowsPort {
  readonly mirror: DrawingWindowMirrorPort;
  /** The mirror's dirty drawings that are not among `localIds`. */
  foreignDirtyIds(localIds: ReadonlySet<string>): string[];
  /** Asks the windows to save; answers the ids they skipped (trashed or gone meanwhile). */
  save(ids: readonly string[]): Promise<{ readonly skipped: readonly string[] }>;
  park(ids: readonly string[]): Promise<void>;
  discard(ids: readonly string[]): Promise<void>;
  pruneToLiveWindows(): Promise<void>;
  /** Closes the windows of drawings whose unsaved state is already settled. */
  closeResolvedWindows(ids: readonly string[]): Promise<void>;
}
