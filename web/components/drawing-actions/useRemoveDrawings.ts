import { useCallback } from 'react';
import { removeDrawings, type DrawingRemovalMode } from '../../feature/drawing-actions';
import { useDirtyDrawingsStoreApi } from '../../stores/dirty-drawings';
import { useDrawingSaveRegistry, useDrawingsStoreApi } from '../../stores/drawings-store';
import { useNotesStoreApi } from '../../stores/notes-store';

/**
 * The removal flow over this page's stores: `closeOption` is the panel group whose tab to close
 * (any panel holding the drawing when absent).
 */
export function useRemoveDrawings(): (mode: DrawingRemovalMode, ids: readonly string[], groupId?: string) => Promise<void> {
  const drawings = useDrawingsStoreApi();
  const dirty = useDirtyDrawingsStoreApi();
  const registry = useDrawingSaveRegistry();
  const notes = useNotesStoreApi();
  return useCallback(
    (mode, ids, groupId) =>
      removeDrawings<string>(
        {
          softDeleteDrawings: (list) => drawings.softDeleteDrawings(list),
          permanentlyDeleteDrawings: (list) => drawings.permanentlyDeleteDrawings(list),
          forgetDrawing: (id) => dirty.forgetDrawing(id),
          closeDrawingTab: (id, group) => notes.closeDrawingTab(id, group),
          release: (id, kind) => registry.release(id, kind),
        },
        mode,
        ids,
        groupId,
      ),
    [drawings, dirty, registry, notes],
  );
}
