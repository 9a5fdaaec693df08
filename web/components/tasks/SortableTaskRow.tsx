import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { TaskRow, type TaskRowProps } from './TaskRow';

/** A pinned task that can be dragged within the pinned block; drawn at 40 % while dragged. */
export function SortableTaskRow(props: Omit<TaskRowProps, 'drag'>) {
  const sortable = useSortable({ id: props.task.id, disabled: props.renaming });
  const drag = {
    ref: sortable.setNodeRef,
    style: { transform: CSS.Translate.toString(sortable.transform), opacity: sortable.isDragging ? 0.4 : undefined },
    attributes: sortable.attributes,
    listeners: sortable.listeners,
    isDragging: sortable.isDragging,
  };
  return <TaskRow {...props} drag={drag} />;
}
