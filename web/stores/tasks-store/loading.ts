// Reading the lists: the page list (live and trashed split), the done count while the category is
// "done", each note's list, and the full refresh that re-reads everything already held.

import { countDoneTasks, listTasks } from '../../feature/tasks-domain';
import type { TasksCore } from './core';
import { keepUnchanged } from './sameTasks';

async function readDoneCount(core: TasksCore, failure: string): Promise<void> {
  try {
    const doneCount = await countDoneTasks(core.adapter);
    if (core.state.pageCategory === 'done') core.set({ doneCount });
  } catch (err) {
    console.error(failure, err);
  }
}

export async function loadPage(core: TasksCore): Promise<void> {
  const read = ++core.pageReads;
  const { queryText, chips, sort } = core.page;
  const counting =
    core.state.pageCategory === 'done' ? readDoneCount(core, '[tasks] failed to refresh the domain done count') : Promise.resolve();
  const [all] = await Promise.all([
    listTasks(core.adapter, {
      includeDeleted: true,
      queryText,
      chips,
      sortBy: sort.sortBy ?? null,
      sortDirection: sort.sortDirection ?? null,
      trashSortBy: sort.trashSortBy ?? null,
      trashSortDirection: sort.trashSortDirection ?? null,
    }),
    counting,
  ]);
  if (read !== core.pageReads) return;
  core.pageLoaded = true;
  core.set({
    tasks: keepUnchanged(
      core.state.tasks,
      all.filter((task) => !task.isDeleted),
    ),
    deletedTasks: keepUnchanged(
      core.state.deletedTasks,
      all.filter((task) => task.isDeleted),
    ),
  });
}

export async function loadNote(core: TasksCore, noteId: string): Promise<void> {
  const tasks = await listTasks(core.adapter, { noteId, includeDeleted: true });
  const held = core.state.noteTasksByNoteId;
  core.set({ noteTasksByNoteId: { ...held, [noteId]: keepUnchanged(held[noteId], tasks) } });
}

/** Entering "done" counts the done tasks on its own. */
export function countOnEnteringDone(core: TasksCore): Promise<void> {
  return readDoneCount(core, '[tasks] failed to refresh the domain done count on entering done');
}

/** Re-reads the page list (once loaded) and every note list held, together. */
export async function refreshAll(core: TasksCore): Promise<void> {
  core.refreshDeferred = false;
  for (const id of core.savedUnrefreshed) if (!core.editing.has(id)) core.savedUnrefreshed.delete(id);
  const reads: Promise<void>[] = Object.keys(core.state.noteTasksByNoteId).map((noteId) => loadNote(core, noteId));
  if (core.pageLoaded) reads.push(loadPage(core));
  await Promise.all(reads);
}
