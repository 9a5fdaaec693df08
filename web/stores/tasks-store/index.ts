// The tasks store of a page: the Tasks page's list, each note's list, the writes, the rename
// protocol and the delayed commit of done and delete clicks.

export * from './types';
export { createTasksStore } from './createTasksStore';
export { TASK_TEXT_DELAY_MS } from './textEdits';
export { createTaskPending, flushAllTaskPending, TASK_PENDING_DELAY_MS, type TaskPendingKind } from './taskPending';
export { TasksStoreProvider, useTasksStore, useTasksStoreApi, useOptionalTasksStoreApi } from './kit';
export { useNoteTasks } from './useNoteTasks';
export { useTaskPending, type TaskPendingApi } from './useTaskPending';
export { filterTasks, taskSections, type TaskSection } from './filterTasks';
