// Builds the tasks store of a page over its adapter: state, actions, and the change events it
// follows until disposed.

import { getDeviceId } from '../../domain/device/deviceId';
import type { Chips } from '../../domain/db/listPredicates';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { createCore, guarded, realTimers } from './core';
import { followTaskChanges } from './changeEvents';
import { countOnEnteringDone, loadNote, loadPage } from './loading';
import { beginTaskTextEdit, discardTaskText, flushTaskText, queueTaskText } from './textEdits';
import type { TaskLoadOptions, TaskPageCategory, TasksStore, TasksStoreOptions } from './types';
import { countDeletedTasks, writeActions } from './writeActions';

export function createTasksStore(adapter: PlatformAdapter, options: TasksStoreOptions = {}, deviceId = getDeviceId(adapter)): TasksStore {
  const core = createCore(adapter, deviceId, options.timers ?? realTimers);
  core.actions = {
    ...writeActions(core),
    async setPageCategory(category: TaskPageCategory) {
      if (category === core.state.pageCategory) return;
      core.set({ pageCategory: category, doneCount: category === 'done' ? core.state.doneCount : null });
      if (category === 'done') await countOnEnteringDone(core);
    },
    loadTasks: (queryText: string | null, chips: Chips | null, sort: TaskLoadOptions = {}) =>
      guarded(core, () => {
        const previous = JSON.stringify(core.page);
        core.page = {
          queryText,
          chips,
          sort: {
            sortBy: sort.sortBy ?? null,
            sortDirection: sort.sortDirection ?? null,
            trashSortBy: sort.trashSortBy ?? null,
            trashSortDirection: sort.trashSortDirection ?? null,
          },
        };
        const changed = JSON.stringify(core.page) !== previous;
        // A new query shows its first screen early; the same query again replaces the list it holds at once.
        return loadPage(core, sort.firstScreen === true && (!core.pageLoaded || changed));
      }),
    loadNoteTasks: (noteId: string) => guarded(core, () => loadNote(core, noteId)),
    queueTaskText: (id, text) => queueTaskText(core, id, text),
    beginTaskTextEdit: (id) => beginTaskTextEdit(core, id),
    flushTaskText: (id) => flushTaskText(core, id),
    discardTaskText: (id) => discardTaskText(core, id),
    countDeletedTasks: (noteId) => countDeletedTasks(core, noteId),
  };
  const stop = followTaskChanges(core);
  return {
    ...core.actions,
    getState: () => core.snapshot(),
    subscribe: (listener) => core.subscribe(listener),
    dispose: stop,
  };
}
