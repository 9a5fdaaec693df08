// Task rows and lists, shared by the Tasks page, a note's tasks segment and the trash.

export type { TaskListSelection, TaskRenameRequest, TaskRowHandlers } from './types';
export { TaskList } from './TaskList';
export { beginTaskDone, beginTaskDelete } from './delayedActions';
