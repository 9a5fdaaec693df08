import type { ActionItemState } from '../../domain/selection';
import type { TaskRecord } from '../../stores/tasks-store';

/** A task as the action rules see it: done is its second state. */
export function taskItemState(task: TaskRecord): ActionItemState {
  return {
    isPinned: task.isPinned,
    isInSecondState: task.isDone,
    isDeleted: task.isDeleted,
    isOpenAsTab: false,
    noteId: task.noteId,
  };
}
