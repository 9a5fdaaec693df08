// How the store follows changes: "tasks-changed" from another window re-reads everything; a tags
// change (this page's commit or another window's "tags-changed") re-reads only when the page query
// filters by tags. While the store is busy with an edit the re-read waits for the edit's end.
// Handlers never throw: their failures are logged.

import { onTagsChanged, onTasksChanged } from '../../domain/db/changeEvents';
import { onCommittedChanges } from '../../domain/db/transaction';
import { isBusy, type TasksCore } from './core';
import { refreshAll } from './loading';

function refreshOrDefer(core: TasksCore, failure: string): void {
  if (isBusy(core)) {
    core.refreshDeferred = true;
    return;
  }
  refreshAll(core).catch((err: unknown) => console.error(failure, err));
}

function filtersByTags(core: TasksCore): boolean {
  return (core.page.chips?.tagIds?.length ?? 0) > 0;
}

function afterTagsChange(core: TasksCore): void {
  if (filtersByTags(core)) refreshOrDefer(core, '[tasksStore] reload after a tags change failed');
}

/** Subscribes the store; answers the function that stops following. */
export function followTaskChanges(core: TasksCore): () => void {
  const stops = [
    onTasksChanged(core.adapter, () => refreshOrDefer(core, '[tasksStore] refresh after a tasks change failed')),
    onTagsChanged(core.adapter, () => afterTagsChange(core)),
    onCommittedChanges(core.adapter, (changes) => {
      if (changes.tagsChanged === true) afterTagsChange(core);
    }),
  ];
  return () => {
    for (const stop of stops) stop();
  };
}
