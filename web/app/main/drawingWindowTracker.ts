// Every page follows the unsaved state of the drawing windows (its mirror); the main window also
// asks them to save, discard or park through the window protocol.

import { deleteDrawingDraftFile, resolveDrawingsDir } from '../../domain/drawings';
import { busOf, createDrawingWindowMirror, createRemoteWindows } from '../../feature/drawing-windows';
import {
  closeEntityWindows,
  listOpenEntityWindows,
  evictableUnlessDirty,
  readWindowPresence,
  WINDOW_PRESENCE_EVENT,
} from '../../feature/windows';
import type { PlatformAdapter } from '../../platform/adapter';
import { isDesktopRuntime } from '../../platform/runtime';
import type { DrawingWindowTracker, RemoteDrawingWindows } from './bootTypes';

async function liveDrawingWindowIds(): Promise<string[]> {
  if (!isDesktopRuntime()) return [];
  return (await listOpenEntityWindows()).filter((ref) => ref.kind === 'drawing').map((ref) => ref.id);
}

export function startDrawingWindowTracker(adapter: PlatformAdapter): DrawingWindowTracker {
  const mirror = createDrawingWindowMirror(busOf(adapter), {
    onDrawingWindowClosed: (listener) =>
      adapter.onEvent(WINDOW_PRESENCE_EVENT, (payload) => {
        const presence = readWindowPresence(payload);
        if (presence !== null && presence.ref.kind === 'drawing' && presence.stage === 'closed') listener(presence.ref.id);
      }),
  });
  // Window eviction never closes a drawing window that holds unsaved edits.
  return { kind: 'drawing-window-tracker', mirror, adapter, isEvictable: evictableUnlessDirty((id) => mirror.isDirty(id)) };
}

export function createRemoteDrawingWindows(tracker: DrawingWindowTracker): RemoteDrawingWindows {
  const { adapter, mirror } = tracker;
  const remote = createRemoteWindows({
    bus: busOf(adapter),
    mirror,
    liveDrawingWindowIds,
    deleteDraftFile: async (id) => deleteDrawingDraftFile(adapter, await resolveDrawingsDir(adapter), id),
    closeDrawingWindows: (ids) => closeEntityWindows(ids.map((id) => ({ kind: 'drawing', id }))),
  });
  return { ...remote, prune: () => remote.pruneToLiveWindows() };
}
