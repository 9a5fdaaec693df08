import type { Workspace } from '../../domain/workspace';
import type { ActionItemState } from '../../domain/selection';
import type { DrawingRecord } from '../../stores/drawings-store';

/** Drawings open in a regular tab of some panel (a preview tab does not count). */
export function permanentDrawingTabs(workspace: Workspace): ReadonlySet<string> {
  const ids = new Set<string>();
  for (const group of workspace.groups) {
    for (const tab of group.tabs) {
      if (tab.kind !== 'drawing') continue;
      const preview = group.previewTabId;
      if (preview !== null && preview.kind === 'drawing' && preview.id === tab.id) continue;
      ids.add(tab.id);
    }
  }
  return ids;
}

/** A drawing as the action rules see it. */
export function drawingItemState(drawing: DrawingRecord, permanentTabs: ReadonlySet<string>): ActionItemState {
  return {
    isPinned: drawing.isPinned,
    isInSecondState: drawing.isArchived,
    isDeleted: drawing.isDeleted,
    isOpenAsTab: permanentTabs.has(drawing.id),
    noteId: null,
  };
}
