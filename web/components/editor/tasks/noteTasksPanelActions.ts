// The section actions of a note's tasks: clear the done tasks, and empty the note's task trash
// after counting it (nothing to empty: a yellow notice; else a held confirmation).

import { notifications } from '@mantine/notifications';
import type { TFunction } from 'i18next';
import { reportFailure } from '../../../platform/notifications';
import type { TasksStore } from '../../../stores/tasks-store';
import { heldConfirm } from '../../selection';

type Store = Pick<TasksStore, 'clearDoneSoftForNote' | 'countDeletedTasks' | 'emptyDeletedTasksForNote'>;

export function clearNoteDone(store: Store, t: TFunction, noteId: string): void {
  store
    .clearDoneSoftForNote(noteId)
    .catch((err: unknown) => reportFailure(t, '[tasks] failed to move the tasks to the trash', 'tasks.trashFailedTitle', err));
}

export async function emptyNoteTaskTrash(store: Store, t: TFunction, noteId: string): Promise<void> {
  let count: number;
  try {
    count = await store.countDeletedTasks(noteId);
  } catch (err) {
    reportFailure(t, '[tasks] failed to count the trash before confirm', 'tasks.emptyDeletedCountFailedTitle', err);
    return;
  }
  if (count === 0) {
    notifications.show({
      color: 'yellow',
      title: t('tasks.emptyDeletedAlreadyEmptyTitle'),
      message: t('tasks.emptyDeletedAlreadyEmptyMessage'),
    });
    return;
  }
  heldConfirm({
    title: t('tasks.emptyDeletedTitle'),
    body: t('tasks.emptyDeletedBodyForNote', { count }),
    confirmLabel: t('actions.emptyTrash'),
    cancelLabel: t('tasks.cancel'),
    failureText: t('places.confirmFailed'),
    onConfirm: () => store.emptyDeletedTasksForNote(noteId),
  });
}
