// Ending a rename whose field was emptied. A task's text is never blank: the edit is dropped and
// the task keeps the text it had when the rename began, written back when a save of a text typed
// on the way (a timer that fired before the field was emptied) has changed it meanwhile.

import type { TasksStore } from '../../stores/tasks-store';
import { heldTask } from './taskLookup';

export async function restoreTextBeforeRename(store: TasksStore, id: string, original: string, typedSinceStart: boolean): Promise<void> {
  await store.discardTaskText(id);
  if (!typedSinceStart) return;
  const current = heldTask(store.getState(), id);
  if (current !== null && current.text !== original) await store.updateTaskText(id, original);
}
