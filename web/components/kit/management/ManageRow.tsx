import { useSortable } from '@dnd-kit/sortable';
import type { MouseEvent, ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from '../../../platform/theme';
import { touchMenuProps, type RowTouchMenu } from '../../menus';
import { MANAGEMENT_GLYPHS } from './managementGlyphs';

export interface ManageRowProps {
  readonly id: string;
  readonly highlighted: boolean;
  /** Where the drop bar stands while another row is dragged over this one. */
  readonly drop: 'before' | 'after' | null;
  readonly onContextMenu: (id: string, event: MouseEvent) => void;
  readonly touchMenu: RowTouchMenu;
  /** Marks the row for tests (`data-manage-row`). */
  readonly testKey: string;
  readonly children: ReactNode;
}

interface RowFrameProps extends ManageRowProps {
  readonly handle: ReactNode;
  readonly dragging: boolean;
  readonly setNodeRef?: (node: HTMLElement | null) => void;
}

function RowFrame({ id, highlighted, drop, onContextMenu, touchMenu, testKey, children, handle, dragging, setNodeRef }: RowFrameProps) {
  return (
    <div
      ref={setNodeRef}
      className="manageRow"
      data-manage-row={testKey}
      data-highlighted={highlighted || undefined}
      data-dragging={dragging || undefined}
      data-drop={drop ?? undefined}
      onContextMenu={(event) => onContextMenu(id, event)}
      {...touchMenuProps(touchMenu, id)}
    >
      {handle}
      {children}
    </div>
  );
}

/** A plain row of a management list (tags, filters, colours). */
export function ManageRow(props: ManageRowProps) {
  return <RowFrame {...props} handle={null} dragging={false} />;
}

/** A row that can be dragged by its handle to a new place in its section. */
export function SortableManageRow(props: ManageRowProps) {
  const { t } = useTranslation();
  // The rows stay in place while dragging: the dragged one fades and a bar marks where it lands.
  const { attributes, listeners, setNodeRef, setActivatorNodeRef, isDragging } = useSortable({ id: props.id });
  const handle = (
    <span
      ref={setActivatorNodeRef}
      className="manageDragHandle"
      data-drag-handle=""
      {...attributes}
      {...listeners}
      aria-label={t('actions.dragHandle')}
      role="button"
    >
      <Icon codePoint={MANAGEMENT_GLYPHS.drag} size="md" />
    </span>
  );
  return <RowFrame {...props} handle={handle} dragging={isDragging} setNodeRef={setNodeRef} />;
}
