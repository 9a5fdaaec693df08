// The drawing actions the place offers, from the shared drawing actions: the new-drawing button,
// the drawing menu, the rename field and the selection bar's actions.

import { SelectionBar, useBulkBusy } from '../kit/bulk';
import { DrawingContextMenu, DrawingRenameField, DrawingSelectionMenu, NewDrawingButton } from '../drawing-actions';
import type { TagsColorAnchor } from '../selection';

export function NewDrawingAction() {
  return <NewDrawingButton />;
}

export interface RenameFieldProps {
  readonly id: string;
  readonly size: 'small' | 'regular';
  readonly onDone: () => void;
}

export function RenameField({ id, size, onDone }: RenameFieldProps) {
  return <DrawingRenameField drawingId={id} size={size} onDone={onDone} />;
}

export interface DrawingPlaceMenuProps {
  readonly ids: readonly string[];
  readonly x: number;
  readonly y: number;
  readonly onClose: () => void;
  readonly onRename: (id: string) => void;
  /** The ids the view shows, so the menu can tell which of its drawings are still listed. */
  readonly shownIds: readonly string[];
  readonly onEnterSelection: (id: string) => void;
  /** Drawings left the list: the selection ends. */
  readonly onDeleted: () => void;
  /** The card or row that was pressed. */
  readonly anchor: HTMLElement | null;
  readonly onEditTagsColor: (id: string, mode: 'tags' | 'color', anchor: TagsColorAnchor) => void;
}

export function DrawingPlaceMenu({
  ids,
  x,
  y,
  onClose,
  onRename,
  shownIds,
  onEnterSelection,
  onDeleted,
  anchor,
  onEditTagsColor,
}: DrawingPlaceMenuProps) {
  return (
    <DrawingContextMenu
      drawingIds={ids}
      x={x}
      y={y}
      onClose={onClose}
      onRename={onRename}
      liveViewIds={shownIds}
      onEnterSelection={onEnterSelection}
      onDeleted={onDeleted}
      tagsColorAnchor={anchor}
      onEditTagsColor={onEditTagsColor}
    />
  );
}

export interface DrawingSelectionActionsProps {
  readonly ids: readonly string[];
  readonly shownIds: readonly string[];
  readonly onSelectAll: () => void;
  readonly onCancel: () => void;
}

export function DrawingSelectionActions({ ids, shownIds, onSelectAll, onCancel }: DrawingSelectionActionsProps) {
  const bulkBusy = useBulkBusy('drawing');
  return (
    <SelectionBar busy={bulkBusy} selectedCount={ids.length} totalCount={shownIds.length} onSelectAll={onSelectAll} onCancel={onCancel}>
      <DrawingSelectionMenu ids={ids} shownIds={shownIds} onDone={onCancel} />
    </SelectionBar>
  );
}
