import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import type { CardContext } from '../list-place/cardContext';
import type { DropIndicator } from '../list-place/dragBindings';
import { NoteItem } from './NoteItem';

export interface SortableNoteProps {
  readonly id: string;
  readonly mode: 'grid' | 'list';
  readonly context: CardContext;
  readonly disabled: boolean;
  readonly dropIndicator: DropIndicator;
  readonly isLastRow: boolean;
  readonly virtualized: boolean;
}

/** A pinned note that can be dragged within the pinned block; drawn at 40 % while dragged. */
export function SortableNote({ id, mode, context, disabled, dropIndicator, isLastRow, virtualized }: SortableNoteProps) {
  const sortable = useSortable({ id, disabled });
  const drag = {
    ref: sortable.setNodeRef,
    style: { transform: CSS.Translate.toString(sortable.transform), opacity: sortable.isDragging ? 0.4 : undefined },
    attributes: sortable.attributes,
    listeners: sortable.listeners,
    isDragging: sortable.isDragging,
  };
  return (
    <NoteItem
      id={id}
      mode={mode}
      context={context}
      drag={drag}
      dropIndicator={dropIndicator}
      isLastRow={isLastRow}
      virtualized={virtualized}
    />
  );
}
