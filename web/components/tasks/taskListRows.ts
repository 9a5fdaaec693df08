// The rows of a task list: live pinned active tasks first in one block, then the others in the
// given order; the display order of the ids follows the rows.

import type { TaskRecord } from '../../stores/tasks-store';

export type TaskListRow =
  { readonly kind: 'pinned'; readonly tasks: readonly TaskRecord[] } | { readonly kind: 'task'; readonly task: TaskRecord };

export interface TaskListLayout {
  readonly rows: readonly TaskListRow[];
  readonly pinned: readonly TaskRecord[];
  readonly others: readonly TaskRecord[];
  /** Every task in display order. */
  readonly ordered: readonly TaskRecord[];
}

const isPinnedActive = (task: TaskRecord) => task.isPinned && !task.isDone && !task.isDeleted;

export function taskListLayout(tasks: readonly TaskRecord[]): TaskListLayout {
  const pinned = tasks.filter(isPinnedActive);
  const others = pinned.length === 0 ? tasks : tasks.filter((task) => !isPinnedActive(task));
  const rows: TaskListRow[] = others.map((task) => ({ kind: 'task', task }));
  if (pinned.length > 0) rows.unshift({ kind: 'pinned', tasks: pinned });
  return { rows, pinned, others, ordered: pinned.length === 0 ? tasks : [...pinned, ...others] };
}

/** The row that shows the task (the pinned block for a pinned one), or -1. */
export function rowIndexOfTask(layout: TaskListLayout, id: string): number {
  if (layout.pinned.some((task) => task.id === id)) return 0;
  const index = layout.others.findIndex((task) => task.id === id);
  return index < 0 ? -1 : index + (layout.pinned.length > 0 ? 1 : 0);
}

/** Where the keyboard cursor goes on ArrowDown (+1) or ArrowUp (-1): the first task when there is none. */
export function moveCursor(ordered: readonly TaskRecord[], cursor: string | null, step: 1 | -1): string | null {
  if (ordered.length === 0) return null;
  const index = cursor === null ? -1 : ordered.findIndex((task) => task.id === cursor);
  if (index < 0) return ordered[0]!.id;
  return ordered[Math.min(ordered.length - 1, Math.max(0, index + step))]!.id;
}

/**
 * After Backspace in the emptied rename field of `id`: whether the list holds another live task,
 * and the live task above it, whose field opens next (null: the create field takes the focus).
 */
export function taskAfterBackspace(
  ordered: readonly TaskRecord[],
  id: string,
): { readonly others: boolean; readonly previous: string | null } {
  const live = ordered.filter((task) => !task.isDeleted);
  const index = live.findIndex((task) => task.id === id);
  const others = live.some((task) => task.id !== id);
  return { others, previous: index > 0 ? live[index - 1]!.id : null };
}
