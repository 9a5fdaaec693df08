// The tasks half of the note panel's side services over the page's tasks store, so the panel's
// writes refresh every task list of the page.

import type { TasksStore } from '../../../stores/tasks-store';
import type { NoteSideServices } from '../meta/noteSideServices';

export type TasksSide = Pick<NoteSideServices, 'listNoteTasks' | 'createTask' | 'toggleTask'>;

export function tasksStoreSide(store: TasksStore): TasksSide {
  return {
    async listNoteTasks(noteId) {
      await store.loadNoteTasks(noteId);
      return (store.getState().noteTasksByNoteId[noteId] ?? [])
        .filter((task) => !task.isDeleted)
        .map((task) => ({ id: task.id, text: task.text, isDone: task.isDone }));
    },
    createTask: async (noteId, text) => {
      await store.createTask({ noteId, text });
    },
    toggleTask: (taskId) => store.toggleTask(taskId),
  };
}
