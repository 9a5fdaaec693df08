// The delayed done and delete clicks of a row: the owner's controller (`useTaskPending`) marks
// the task and commits 1500 ms later; a second click within the delay undoes the first.

import type { TaskPendingApi, TaskRecord, TasksStore } from '../../stores/tasks-store';

/** The done indicator: the task ends up in the other state than the one it showed when clicked. */
export function beginTaskDone(pending: Pick<TaskPendingApi, 'begin'>, store: Pick<TasksStore, 'setTasksDone'>, task: TaskRecord): void {
  const done = !task.isDone;
  pending.begin('done', task.id, () => store.setTasksDone([task.id], done));
}

/** The row's delete icon: the task goes to the trash. */
export function beginTaskDelete(pending: Pick<TaskPendingApi, 'begin'>, store: Pick<TasksStore, 'softDeleteTask'>, task: TaskRecord): void {
  pending.begin('delete', task.id, () => store.softDeleteTask(task.id));
}
