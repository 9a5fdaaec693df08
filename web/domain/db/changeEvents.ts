// The change events every window hears after another window's commit. They only tell a window to
// re-read: the database is the shared truth. Each carries the sender's window label; the host does
// not send them back to their sender (its own listeners already ran, see `onCommittedChanges`), and
// a window ignores any that carries its own label all the same.

import type { WindowEventChannel, WindowLabel } from '../../platform/adapter/types';
import { runPostCommitStep } from './postCommit';
import type { ChangeSet, EntityChange } from './transaction';

export const NOTES_CHANGED_EVENT = 'notes-changed';
export const TAGS_CHANGED_EVENT = 'tags-changed';
export const TASKS_CHANGED_EVENT = 'tasks-changed';
export const ENTITIES_CHANGED_EVENT = 'entities-changed';

export interface NotesChangedPayload extends ChangeSet {
  readonly sourceWindowLabel: WindowLabel;
}

export interface TagsChangedPayload {
  readonly sourceWindowLabel: WindowLabel;
}

export type TasksChangedPayload = TagsChangedPayload;

export interface EntitiesChangedPayload {
  readonly sourceWindowLabel: WindowLabel;
  readonly changes: EntityChange[];
}

/** What one committed transaction reported. */
export interface CommittedReport {
  readonly changes: ChangeSet;
  readonly tagsChanged: boolean;
  readonly tasksChanged: boolean;
  readonly entityChanges: readonly EntityChange[];
}

function isEmpty(changes: ChangeSet): boolean {
  return Object.keys(changes).length === 0;
}

// A bulk action's event lists every note it changed: megabytes the sender would read only to drop.
const TO_OTHER_WINDOWS = { exceptSender: true } as const;

/** Sends the events of a committed transaction, in their fixed order; failures are only logged. */
export async function sendChangeEvents(adapter: WindowEventChannel, report: CommittedReport): Promise<void> {
  const notes = !isEmpty(report.changes);
  const entities = report.entityChanges.length > 0;
  if (!notes && !report.tagsChanged && !report.tasksChanged && !entities) return;

  let label: WindowLabel;
  try {
    label = adapter.currentWindowLabel();
  } catch (err) {
    await runPostCommitStep('currentWindowLabel', () => {
      throw err;
    });
    return;
  }

  if (notes) {
    const payload: NotesChangedPayload = { sourceWindowLabel: label, ...report.changes };
    await runPostCommitStep(`emit ${NOTES_CHANGED_EVENT}`, () => adapter.emitEvent(NOTES_CHANGED_EVENT, payload, TO_OTHER_WINDOWS));
  }
  if (report.tagsChanged) {
    const payload: TagsChangedPayload = { sourceWindowLabel: label };
    await runPostCommitStep(`emit ${TAGS_CHANGED_EVENT}`, () => adapter.emitEvent(TAGS_CHANGED_EVENT, payload, TO_OTHER_WINDOWS));
  }
  if (report.tasksChanged) {
    const payload: TasksChangedPayload = { sourceWindowLabel: label };
    await runPostCommitStep(`emit ${TASKS_CHANGED_EVENT}`, () => adapter.emitEvent(TASKS_CHANGED_EVENT, payload, TO_OTHER_WINDOWS));
  }
  if (entities) {
    const payload: EntitiesChangedPayload = { sourceWindowLabel: label, changes: [...report.entityChanges] };
    await runPostCommitStep(`emit ${ENTITIES_CHANGED_EVENT}`, () => adapter.emitEvent(ENTITIES_CHANGED_EVENT, payload, TO_OTHER_WINDOWS));
  }
}

function sourceLabelOf(payload: unknown): unknown {
  return typeof payload === 'object' && payload !== null ? (payload as Record<string, unknown>)['sourceWindowLabel'] : undefined;
}

/**
 * Calls `handler` for every `name` event sent by another window; events that carry this page's own
 * label are ignored. Answers the unsubscribe function.
 */
function onOtherWindowsEvent<T>(adapter: WindowEventChannel, name: string, handler: (payload: T) => void): () => void {
  return adapter.onEvent(name, (payload) => {
    if (sourceLabelOf(payload) === adapter.currentWindowLabel()) return;
    handler(payload as T);
  });
}

export function onNotesChanged(adapter: WindowEventChannel, handler: (payload: NotesChangedPayload) => void): () => void {
  return onOtherWindowsEvent(adapter, NOTES_CHANGED_EVENT, handler);
}

export function onTagsChanged(adapter: WindowEventChannel, handler: (payload: TagsChangedPayload) => void): () => void {
  return onOtherWindowsEvent(adapter, TAGS_CHANGED_EVENT, handler);
}

export function onTasksChanged(adapter: WindowEventChannel, handler: (payload: TasksChangedPayload) => void): () => void {
  return onOtherWindowsEvent(adapter, TASKS_CHANGED_EVENT, handler);
}

export function onEntitiesChanged(adapter: WindowEventChannel, handler: (payload: EntitiesChangedPayload) => void): () => void {
  return onOtherWindowsEvent(adapter, ENTITIES_CHANGED_EVENT, handler);
}
