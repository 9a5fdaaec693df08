// One note's tasks from the page's tasks store (trashed ones included), loaded when the note
// changes and kept fresh by the store's refreshes.

import { useCallback, useEffect } from 'react';
import type { TaskRecord } from '../../feature/tasks-domain';
import { useTasksStore } from './kit';
import type { TasksStoreSnapshot } from './types';

const NONE: readonly TaskRecord[] = [];

export function useNoteTasks(noteId: string | null): readonly TaskRecord[] {
  const select = useCallback(
    (snapshot: TasksStoreSnapshot) => (noteId === null ? NONE : (snapshot.noteTasksByNoteId[noteId] ?? NONE)),
    [noteId],
  );
  const tasks = useTasksStore(select);
  const load = useTasksStore((snapshot) => snapshot.loadNoteTasks);
  useEffect(() => {
    if (noteId === null) return;
    load(noteId).catch((err: unknown) => console.error('[tasks] failed to load the tasks of the note', err));
  }, [noteId, load]);
  return tasks;
}
