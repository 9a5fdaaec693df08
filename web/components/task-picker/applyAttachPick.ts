// Carries out a pick of the attach picker. One task: attach it to the chosen note, or create the
// note from the query, attach, and open it. Several tasks: attach them all; a created note is not
// opened.

import type { NotesStore } from '../../stores/notes-store';
import type { TasksStore } from '../../stores/tasks-store';
import type { AttachPick } from './AttachToNotePicker';

export interface AttachStores {
  readonly tasks: Pick<TasksStore, 'setTaskNote' | 'setTasksNotes'>;
  readonly notes: Pick<NotesStore, 'createNote' | 'openNote'>;
}

export async function applyAttachPick(stores: AttachStores, taskIds: readonly string[], pick: AttachPick): Promise<void> {
  if (taskIds.length === 0) return;
  const single = taskIds.length === 1 ? taskIds[0]! : null;
  let noteId: string;
  if (pick.kind === 'existing') noteId = pick.noteId;
  else noteId = (await stores.notes.createNote({ content: pick.query, contentType: 'text' })).id;
  if (single !== null) await stores.tasks.setTaskNote(single, noteId);
  else await stores.tasks.setTasksNotes(taskIds, noteId);
  if (pick.kind === 'create' && single !== null) await stores.notes.openNote(noteId);
}
