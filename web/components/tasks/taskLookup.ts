// Finding a task among everything the page's tasks store holds.

import type { TaskRecord, TasksStoreSnapshot } from '../../stores/tasks-store';

export function heldTask(state: TasksStoreSnapshot, id: string): TaskRecord | null {
  const lists = [state.tasks, state.deletedTasks, ...Object.values(state.noteTasksByNoteId)];
  for (const list of lists) {
    const found = list.find((task) => task.id === id);
    if (found !== undefined) return found;
  }
  return null;
}
