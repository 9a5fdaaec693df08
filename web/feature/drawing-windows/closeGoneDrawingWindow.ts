// A drawing window whose drawing went to the Trash or no longer exists: the unsaved edits of a
// trashed drawing are parked in its draft file (restoring it brings them back), a missing drawing's
// panel lets go, and the window closes.

import { isNoFileLayerRefusal, type ResolvedFlag, type WindowSaveRegistry } from './ports';

export type GoneReason = 'trashed' | 'missing';

export interface GoneWindowRuntime {
  readonly drawingId: string;
  readonly registry: Pick<WindowSaveRegistry, 'release'>;
  readonly resolved: ResolvedFlag;
  readonly forgetDirty: (id: string) => void;
  /** Closes the window once; again only after a failed attempt. */
  readonly closeWindow: () => void;
}

export async function closeGoneDrawingWindow(runtime: GoneWindowRuntime, drawingId: string, reason: GoneReason): Promise<void> {
  if (runtime.resolved.isSet()) return;
  if (reason === 'trashed') {
    try {
      await runtime.registry.release(drawingId, 'park');
    } catch (err) {
      if (!isNoFileLayerRefusal(err)) {
        console.error('[drawing-window] the unsaved buffer of a trashed drawing was not written; the window stays open', err);
      }
      return;
    }
    runtime.resolved.set();
    runtime.forgetDirty(drawingId);
    runtime.closeWindow();
    return;
  }
  runtime.resolved.set();
  runtime.forgetDirty(drawingId);
  try {
    await runtime.registry.release(drawingId, 'discard-owned');
  } catch (err) {
    console.error('[drawing-window] releasing the panel of a gone drawing failed', err);
  }
  runtime.closeWindow();
}
