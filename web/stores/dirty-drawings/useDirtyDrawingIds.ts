import { useSyncExternalStore } from 'react';
import { getDirtyDrawingIds, subscribeDirtyDrawings } from './dirtyDrawingsSource';

/** The ids of drawings with unsaved changes; re-renders when the set changes. */
export function useDirtyDrawingIds(): ReadonlySet<string> {
  return useSyncExternalStore(subscribeDirtyDrawings, getDirtyDrawingIds, getDirtyDrawingIds);
}
