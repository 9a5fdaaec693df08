// Reading the lists: the page list (live and trashed split), the done count while the category is
// "done", each note's list, and the full refresh that re-reads everything already held.

import {
  countDoneTasks,
  countListedTasks,
  listTasks,
  type ListedTaskCounts,
  type ListTasksOptions,
  type TaskRecord,
} from '../../feature/tasks-domain';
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

/**
 * How many tasks the first read of a new page query takes: enough for the first screen of rows.
 * The whole list is read right after it and replaces it (same order, same records).
 */
export const FIRST_SCREEN_TASKS = 120;

function pageListOptions(core: TasksCore): ListTasksOptions {
  const { queryText, chips, sort } = core.page;
  return {
    includeDeleted: true,
    queryText,
    chips,
    sortBy: sort.sortBy ?? null,
    sortDirection: sort.sortDirection ?? null,
    trashSortBy: sort.trashSortBy ?? null,
    trashSortDirection: sort.trashSortDirection ?? null,
  };
}

function installPage(core: TasksCore, all: readonly TaskRecord[]): void {
  core.set({
    tasks: keepUnchanged(
      core.state.tasks,
      all.filter((task) => !task.isDeleted),
    ),
    deletedTasks: keepUnchanged(
      core.state.deletedTasks,
      all.filter((task) => task.isDeleted),
    ),
    firstScreenCounts: null,
  });
}

/** The first screen replaces the live list only: the trashed tasks come after every live one. */
function installFirstScreen(core: TasksCore, first: readonly TaskRecord[], counts: ListedTaskCounts): void {
  core.set({
    tasks: keepUnchanged(
      core.state.tasks,
      first.filter((task) => !task.isDeleted),
    ),
    firstScreenCounts: counts,
  });
}

/**
 * Reads the page list by the rule of list reads (`domain/list-reads`): a read overtaken by a newer
 * one changes nothing, and a failed one leaves no list of another query. With `firstScreen` its
 * first live rows and the counts of the whole list are asked first and shown while the whole list
 * is on its way (their failure counts for nothing: the whole read reports; their rows do not count
 * as the query's list, the trashed ones being still those read before).
 */
export async function loadPage(core: TasksCore, firstScreen = false): Promise<void> {
  const read = core.pageReads.begin(JSON.stringify(core.page));
  const options = pageListOptions(core);
  let whole = false;
  if (firstScreen) {
    // Asked in this order: the first rows, the counts, the whole list (the database may answer one at a time).
    Promise.all([listTasks(core.adapter, { ...options, limit: FIRST_SCREEN_TASKS }), countListedTasks(core.adapter, options)]).then(
      ([first, counts]) => {
        if (!whole && core.pageReads.current(read)) installFirstScreen(core, first, counts);
      },
      () => undefined,
    );
  }
  const counting =
    core.state.pageCategory === 'done' ? readDoneCount(core, '[tasks] failed to refresh the domain done count') : Promise.resolve();
  let all: TaskRecord[];
  try {
    [all] = await Promise.all([listTasks(core.adapter, options), counting]).finally(() => {
      whole = true;
    });
  } catch (err) {
    const failed = core.pageReads.failed(read);
    if (failed === 'superseded') return;
    if (failed === 'cleared') installPage(core, []);
    throw err;
  }
  if (!core.pageReads.answered(read)) return;
  core.pageLoaded = true;
  installPage(core, all);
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
