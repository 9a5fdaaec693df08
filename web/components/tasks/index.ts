// Task rows and lists, shared by the Tasks page, a note's tasks segment and the trash.

export type {
  TaskCreateField as TaskCreateFieldSpec,
  TaskListCategory,
  TaskListProps,
  TaskListSelection,
  TaskRenameRequest,
  TaskRowHandlers,
} from './types';
export { TaskList, TASK_ROW_ESTIMATE_PX, TASK_LIST_OVERSCAN } from './TaskList';
export { TaskRow, type TaskRowProps } from './TaskRow';
export { beginTaskDone, beginTaskDelete } from './delayedActions';
