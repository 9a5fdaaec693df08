// Splitting tasks for a list: the in-memory conditions (words over the task's text and its note's
// title, with or without a note), then the sections in display order. Empty sections are left out.

import { matchesAllWords } from '../../domain/search/text';
import type { TaskRecord } from '../../feature/tasks-domain';

export type TaskSection = 'pinned' | 'active' | 'done' | 'trash';

/** The sections in display order with the keys of their titles. */
const TASK_SECTIONS: readonly { readonly key: TaskSection; readonly titleKey: string }[] = [
  { key: 'pinned', titleKey: 'notesGrid.pinnedSection' },
  { key: 'active', titleKey: 'notesGrid.otherSection' },
  { key: 'done', titleKey: 'tasks.categoryDone' },
  { key: 'trash', titleKey: 'tasks.categoryDeleted' },
];

export interface TaskFilterOptions {
  readonly query?: string;
  /** Every word of the query must occur in the task's text or its note's title. */
  readonly searchNoteTitle?: boolean;
  readonly noteTitles?: ReadonlyMap<string, string>;
  readonly withNote?: boolean;
  readonly withoutNote?: boolean;
}

export interface SplitTasks {
  readonly active: readonly TaskRecord[];
  readonly done: readonly TaskRecord[];
  readonly trash: readonly TaskRecord[];
}

export function filterTasks(tasks: readonly TaskRecord[], options: TaskFilterOptions = {}): SplitTasks {
  const query = options.query ?? '';
  const kept = tasks.filter((task) => {
    if (options.withNote === true && task.noteId === null) return false;
    if (options.withoutNote === true && task.noteId !== null) return false;
    if (options.searchNoteTitle !== true) return true;
    const title = task.noteId === null ? null : options.noteTitles?.get(task.noteId);
    return matchesAllWords([task.text, title], query);
  });
  return {
    active: kept.filter((task) => !task.isDeleted && !task.isDone),
    done: kept.filter((task) => !task.isDeleted && task.isDone),
    trash: kept.filter((task) => task.isDeleted),
  };
}

/** The non-empty sections: pinned and other active tasks, done, trash. */
export function taskSections(split: SplitTasks): readonly { readonly key: TaskSection; readonly tasks: readonly TaskRecord[] }[] {
  const byKey: Record<TaskSection, readonly TaskRecord[]> = {
    pinned: split.active.filter((task) => task.isPinned),
    active: split.active.filter((task) => !task.isPinned),
    done: split.done,
    trash: split.trash,
  };
  return TASK_SECTIONS.map(({ key }) => ({ key, tasks: byKey[key] })).filter((section) => section.tasks.length > 0);
}
