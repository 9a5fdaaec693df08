import { useMemo } from 'react';
import { surfaceEntries, type ActionEntry, type ActionFace, type ActionSurface } from '../../domain/selection';
import { useNotesStore } from '../../stores/notes-store';
import type { DrawingRecord } from '../../stores/drawings-store';
import { drawingItemState, permanentDrawingTabs } from './drawingItemState';
import { useDrawingActionContext } from './useDrawingActionContext';
import type { DrawingHandlers } from './useDrawingActionHandlers';

/**
 * The entries of the menu (one drawing: its own actions; several: what fits them) or of the
 * selection bar (always the bulk rules, windows off).
 */
export function useDrawingActionEntries(
  surface: ActionSurface,
  drawings: readonly DrawingRecord[],
  buildHandlers: (drawings: readonly DrawingRecord[], face: ActionFace) => DrawingHandlers,
): readonly ActionEntry[] {
  const workspace = useNotesStore((s) => s.workspace);
  const context = useDrawingActionContext(surface === 'menu');
  return useMemo(() => {
    const tabs = permanentDrawingTabs(workspace);
    const states = drawings.map((d) => drawingItemState(d, tabs));
    return surfaceEntries('drawing', surface, states, context, (face) => buildHandlers(drawings, face));
  }, [workspace, drawings, surface, context, buildHandlers]);
}
