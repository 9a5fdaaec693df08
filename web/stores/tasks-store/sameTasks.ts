// Lists as the store keeps them: an element equal to the one before keeps the previous object, so
// rows of unchanged tasks do not render again.

import type { TaskRecord } from '../../feature/tasks-domain';

function sameTask(a: TaskRecord, b: TaskRecord): boolean {
  return (
    a.id === b.id &&
    a.text === b.text &&
    a.isDone === b.isDone &&
    a.isPinned === b.isPinned &&
    a.isDeleted === b.isDeleted &&
    a.noteId === b.noteId &&
    a.color === b.color
  );
}

/** The next list, reusing the previous object of each unchanged task (and the previous list when nothing changed). */
export function keepUnchanged(previous: readonly TaskRecord[] | undefined, next: readonly TaskRecord[]): readonly TaskRecord[] {
  if (previous === undefined) return next;
  const byId = new Map(previous.map((task) => [task.id, task]));
  const merged = next.map((task) => {
    const before = byId.get(task.id);
    return before !== undefined && sameTask(before, task) ? before : task;
  });
  const unchanged = merged.length === previous.length && merged.every((task, index) => task === previous[index]);
  return unchanged ? previous : merged;
}
