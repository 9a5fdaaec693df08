// The main window's hold on the drawing windows: which of them have unsaved drawings (the mirror)
// and the requests that make them save, discard or park those drawings.

import type { DrawingWindowBus } from './bus';
import type { DrawingWindowMirror } from './mirror';
import {
  DRAWING_DISCARD_REQUEST_EVENT,
  DRAWING_DISCARD_RESULT_EVENT,
  DRAWING_EXIT_RESOLVED_EVENT,
  DRAWING_PARK_REQUEST_EVENT,
  DRAWING_PARK_RESULT_EVENT,
  DRAWING_SAVE_REQUEST_EVENT,
  DRAWING_SAVE_RESULT_EVENT,
} from './protocolEvents';
import { requestAndCollect, WINDOW_ANSWER_TIMEOUT_MS } from './requestAndCollect';

export interface RemoteWindows {
  readonly mirror: DrawingWindowMirror;
  /** The mirror's dirty ids that are not among the page's own. */
  foreignDirtyIds(localIds: Iterable<string>): string[];
  save(ids: readonly string[]): Promise<{ skipped: string[] }>;
  discard(ids: readonly string[]): Promise<void>;
  park(ids: readonly string[]): Promise<void>;
  /** Forgets the drawings whose windows no longer exist. */
  pruneToLiveWindows(): Promise<void>;
  /** Discards the dirty ones among `ids`, then closes the windows of all of them. */
  closeResolvedWindows(ids: readonly string[]): Promise<void>;
  /** Tells the drawing windows that the exit question was answered. */
  announceExitResolved(): Promise<void>;
}

export interface RemoteWindowsDeps {
  readonly bus: DrawingWindowBus;
  readonly mirror: DrawingWindowMirror;
  /** The drawing ids of the drawing windows that exist now (none outside the desktop build). */
  readonly liveDrawingWindowIds: () => Promise<string[]>;
  /** Deletes the drawing's draft file in place of a window that is gone. */
  readonly deleteDraftFile: (id: string) => Promise<void>;
  readonly closeDrawingWindows: (ids: readonly string[]) => Promise<void>;
  readonly timeoutMs?: number;
}

export function createRemoteWindows(deps: RemoteWindowsDeps): RemoteWindows {
  const { bus, mirror } = deps;
  const timeoutMs = deps.timeoutMs ?? WINDOW_ANSWER_TIMEOUT_MS;

  const save = async (ids: readonly string[]) => {
    if (ids.length === 0) return { skipped: [] };
    const { results, missing } = await requestAndCollect(bus, DRAWING_SAVE_REQUEST_EVENT, DRAWING_SAVE_RESULT_EVENT, ids, timeoutMs);
    if (missing.length > 0) throw new Error(`drawingWindowProtocol: no answer to save request for ${missing.join(', ')}`);
    const failed = [...results.values()].filter((r) => r.outcome === 'failed').map((r) => r.drawingId);
    if (failed.length > 0) throw new Error(`drawingWindowProtocol: saving in window failed for ${failed.join(', ')}`);
    return { skipped: ids.filter((id) => results.get(id)?.outcome === 'skipped') };
  };

  /** Deletes the draft file of a drawing whose window is gone, so that nobody is left to answer. */
  const deleteInPlaceOfWindow = async (id: string) => {
    try {
      await deps.deleteDraftFile(id);
      mirror.forget(id);
    } catch (err) {
      console.error(`drawingWindowProtocol: fallback discard of drawing ${id} failed`, err);
    }
  };

  /** The drawing ids that have a window now; null when the host could not list them. */
  const liveIds = async (): Promise<Set<string> | null> => {
    try {
      return new Set(await deps.liveDrawingWindowIds());
    } catch (err) {
      console.error('drawingWindowProtocol: listing the drawing windows failed', err);
      return null;
    }
  };

  const discard = async (ids: readonly string[]) => {
    if (ids.length === 0) return;
    // A window that is already gone (the exit closed it) has only its draft file left: no request
    // waits for it.
    const before = await liveIds();
    const asked = before === null ? ids : ids.filter((id) => before.has(id));
    if (before !== null) for (const id of ids.filter((id) => !before.has(id))) await deleteInPlaceOfWindow(id);
    if (asked.length === 0) return;
    const { missing } = await requestAndCollect(bus, DRAWING_DISCARD_REQUEST_EVENT, DRAWING_DISCARD_RESULT_EVENT, asked, timeoutMs);
    if (missing.length === 0) return;
    const live = await liveIds();
    // Without the window list nothing may be deleted under a window that could still be alive.
    if (live === null) {
      console.error('drawingWindowProtocol: drafts left on disk for', missing);
      return;
    }
    for (const id of missing) {
      if (live.has(id)) {
        console.warn(`drawingWindowProtocol: window of drawing ${id} did not discard and is still alive — draft left on disk`);
        continue;
      }
      await deleteInPlaceOfWindow(id);
    }
  };

  const park = async (ids: readonly string[]) => {
    if (ids.length === 0) return;
    const { missing } = await requestAndCollect(bus, DRAWING_PARK_REQUEST_EVENT, DRAWING_PARK_RESULT_EVENT, ids, timeoutMs);
    if (missing.length > 0) {
      console.warn(`drawingWindowProtocol: no answer to park request for ${missing.join(', ')} — draft files left as they are`);
    }
  };

  return {
    mirror,
    foreignDirtyIds: (localIds) => {
      const local = new Set(localIds);
      return mirror.dirtyIds().filter((id) => !local.has(id));
    },
    save,
    discard,
    park,
    pruneToLiveWindows: async () => mirror.pruneTo(await deps.liveDrawingWindowIds()),
    closeResolvedWindows: async (ids) => {
      if (ids.length === 0) return;
      await discard(ids.filter((id) => mirror.isDirty(id)));
      await deps.closeDrawingWindows(ids);
    },
    announceExitResolved: () => bus.emit(DRAWING_EXIT_RESOLVED_EVENT, {}),
  };
}
