import { useMemo } from 'react';
import { useDrawingsStore, type DrawingRecord } from '../../stores/drawings-store';
import type { TagsColorAnchor } from '../selection';
import { EntityActionMenu } from '../kit/EntityActionMenu';
import { useDrawingActionEntries } from './useDrawingActionEntries';
import { useDrawingActionHandlers } from './useDrawingActionHandlers';

export interface DrawingContextMenuProps {
  /** The pressed drawing, or the whole selection it belongs to. */
  readonly drawingIds: readonly string[];
  readonly x: number;
  readonly y: number;
  readonly onClose: () => void;
  /** Select: absent where the view cannot select. */
  readonly onEnterSelection?: (id: string) => void;
  /** The ids the view shows; a bulk removal keeps only these. */
  readonly liveViewIds?: readonly string[];
  /** Leave selection after an action. */
  readonly onDeleted?: () => void;
  readonly onRename?: (id: string) => void;
  /** The card or row under the pointer: the tags-and-colour popover is anchored there, at the menu's point. */
  readonly tagsColorAnchor?: HTMLElement | null;
  /** Tags or colour of one drawing; absent where the view offers neither. */
  readonly onEditTagsColor?: (id: string, mode: 'tags' | 'color', anchor: TagsColorAnchor) => void;
}

/** The context menu of one drawing or of several. */
export function DrawingContextMenu({
  drawingIds,
  x,
  y,
  onClose,
  onEnterSelection,
  liveViewIds,
  onDeleted,
  onRename,
  tagsColorAnchor,
  onEditTagsColor,
}: DrawingContextMenuProps) {
  const byId = useDrawingsStore((s) => s.drawingsById);
  // Targets the store does not hold are dropped; with none left nothing opens.
  const drawings = useMemo(
    () => drawingIds.map((id) => byId.get(id)).filter((d): d is DrawingRecord => d !== undefined),
    [drawingIds, byId],
  );
  const shownIds = useMemo(() => (liveViewIds === undefined ? undefined : () => liveViewIds), [liveViewIds]);
  const editTagsColor = useMemo(
    () =>
      onEditTagsColor === undefined
        ? undefined
        : (id: string, mode: 'tags' | 'color') => onEditTagsColor(id, mode, { x, y, element: tagsColorAnchor ?? null }),
    [onEditTagsColor, x, y, tagsColorAnchor],
  );
  const buildHandlers = useDrawingActionHandlers({
    onEnterSelection,
    onRename,
    onEditTagsColor: editTagsColor,
    onDeleted,
    shownIds,
  });
  const entries = useDrawingActionEntries('menu', drawings, buildHandlers);

  if (drawings.length === 0) return null;
  return <EntityActionMenu kind="drawing" entries={entries} x={x} y={y} onClose={onClose} />;
}
