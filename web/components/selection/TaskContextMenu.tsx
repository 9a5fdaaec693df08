import { useMemo } from 'react';
import { surfaceEntries } from '../../domain/selection';
import type { TaskRecord } from '../../stores/tasks-store';
import { EntityActionMenu } from '../kit/EntityActionMenu';
import { taskItemState } from './taskItemState';
import { useNoteActionContext } from '../kit/useNoteActionContext';
import { useTaskActionHandlers, type TaskHandlerOptions } from './useTaskActionHandlers';

export interface TaskContextMenuProps extends TaskHandlerOptions {
  /** The pressed task, or the whole selection it belongs to. */
  readonly tasks: readonly TaskRecord[];
  readonly x: number;
  readonly y: number;
  readonly onClose: () => void;
}

/** The context menu of one task or of a selection. */
export function TaskContextMenu({ tasks, x, y, onClose, ...options }: TaskContextMenuProps) {
  const single = tasks.length === 1 ? tasks[0]! : null;
  const manual = single !== null && options.pinnedOrder != null && options.pinnedOrder.includes(single.id);
  const context = useNoteActionContext(manual);
  const buildHandlers = useTaskActionHandlers(options);
  const entries = useMemo(
    () => surfaceEntries('task', 'menu', tasks.map(taskItemState), context, (face) => buildHandlers(tasks, face)),
    [tasks, context, buildHandlers],
  );

  if (tasks.length === 0) return null;
  return <EntityActionMenu kind="task" entries={entries} x={x} y={y} onClose={onClose} />;
}
