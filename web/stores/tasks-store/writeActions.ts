// The store's writes over the tasks repository and the purge: each runs under the loading and
// error rule and is followed by the full refresh; a purge's refresh only logs its failure.

import * as repo from '../../feature/tasks-domain';
import { countTrash, purgeShownTrash, purgeTrash } from '../../domain/purge';
import type { WriteProgress } from '../../domain/db/writeProgress';
import { guarded, type TasksCore } from './core';
import { refreshAll } from './loading';
import type { TasksActions } from './types';

type WriteActions = Omit<
  TasksActions,
  | 'setPageCategory'
  | 'loadTasks'
  | 'loadNoteTasks'
  | 'queueTaskText'
  | 'beginTaskTextEdit'
  | 'flushTaskText'
  | 'discardTaskText'
  | 'countDeletedTasks'
>;

async function refreshAfterPurge(core: TasksCore): Promise<void> {
  try {
    await refreshAll(core);
  } catch (err) {
    console.error('[tasks] failed to refresh after a permanent deletion', err);
  }
}

/** Of `ids`, those of tasks the store holds: a permanent deletion never reaches a note or drawing. */
function heldTaskIds(core: TasksCore, ids: readonly string[]): string[] {
  const held = new Set<string>();
  const lists = [core.state.tasks, core.state.deletedTasks, ...Object.values(core.state.noteTasksByNoteId)];
  for (const list of lists) for (const task of list) held.add(task.id);
  return ids.filter((id) => held.has(id));
}

export function writeActions(core: TasksCore): WriteActions {
  const { adapter, deviceId } = core;
  const write =
    <A extends unknown[], T>(run: (...args: A) => Promise<T>) =>
    (...args: A): Promise<T> =>
      guarded(core, async () => {
        const value = await run(...args);
        await refreshAll(core);
        return value;
      });
  const purge = <T>(run: () => Promise<T>, progress?: WriteProgress): Promise<T> =>
    guarded(core, async () => {
      const value = await run();
      progress?.onCommitted?.();
      await refreshAfterPurge(core);
      return value;
    });
  const emptyTrashOf = async (noteId: string | null | undefined) =>
    (await purgeTrash(adapter, { kind: 'task', parentId: noteId ?? null })).length;
  return {
    createTask: write((input) => repo.createTask(adapter, deviceId, input)),
    toggleTask: write((id) => repo.toggleTask(adapter, deviceId, id)),
    setTasksDone: write((ids, done) => repo.setTasksDone(adapter, deviceId, ids, done)),
    softDeleteTask: write((id) => repo.softDeleteTask(adapter, deviceId, id)),
    softDeleteTasks: write((ids) => repo.softDeleteTasks(adapter, deviceId, ids)),
    restoreTask: write((id) => repo.restoreTask(adapter, deviceId, id)),
    restoreTasks: write((ids) => repo.restoreTasks(adapter, deviceId, ids)),
    setTaskNote: write((id, noteId) => repo.setTaskNote(adapter, deviceId, id, noteId)),
    setTasksNotes: write((ids, noteId) => repo.setTasksNotes(adapter, deviceId, ids, noteId)),
    updateTaskText: write((id, text) => repo.updateTaskText(adapter, deviceId, id, text)),
    clearDoneSoft: write(() => repo.clearDoneTasks(adapter, deviceId)),
    clearDoneSoftForNote: write((noteId) => repo.clearDoneTasks(adapter, deviceId, noteId)),
    deleteTaskForever: (id) =>
      purge(async () => {
        await purgeShownTrash(adapter, heldTaskIds(core, [id]));
      }),
    deleteTasksForever: (ids, progress) =>
      purge(async () => {
        await purgeShownTrash(adapter, heldTaskIds(core, ids));
      }, progress),
    emptyDeletedTasks: (noteId, progress) => purge(() => emptyTrashOf(noteId), progress),
    emptyDeletedTasksForNote: (noteId) => purge(() => emptyTrashOf(noteId)),
    setColor: write((ids, color) => repo.setTasksColor(adapter, deviceId, ids, color)),
    pinTask: write((id) => repo.pinTask(adapter, deviceId, id)),
    pinTasks: write((ids) => repo.pinTasks(adapter, deviceId, ids)),
    unpinTask: write((id) => repo.unpinTask(adapter, deviceId, id)),
    unpinTasks: write((ids) => repo.unpinTasks(adapter, deviceId, ids)),
    moveTask: write((id, beforeId, afterId) => repo.moveTask(adapter, deviceId, id, beforeId, afterId)),
  };
}

export function countDeletedTasks(core: TasksCore, noteId?: string | null): Promise<number> {
  return countTrash(core.adapter, { kind: 'task', parentId: noteId ?? null });
}
