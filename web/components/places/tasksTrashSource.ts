import type { TrashKindSource } from '../../feature/trash-kinds';
import type { TasksStore } from '../../stores/tasks-store';

/**
 * The trashed tasks as the trash place counts and empties them, through the tasks store so every
 * task list refreshes after a purge: the shown ones by id, or all of them.
 */
export function tasksTrashSource(
  store: Pick<TasksStore, 'countDeletedTasks' | 'deleteTasksForever' | 'emptyDeletedTasks'>,
): TrashKindSource {
  return {
    count: () => store.countDeletedTasks(),
    empty: async (ids, progress) => {
      if (ids === undefined) return store.emptyDeletedTasks(undefined, progress);
      const before = await store.countDeletedTasks();
      await store.deleteTasksForever(ids, progress);
      return before - (await store.countDeletedTasks());
    },
  };
}
