// What the Tasks page lists: the in-memory conditions over the loaded tasks, then the category's
// tasks, or active and done together when the list is widened by "include done".

import { filterTasks, type TaskPageCategory, type TaskRecord } from '../../stores/tasks-store';
import type { TaskPageChips } from './taskPageChips';

export interface TaskPageListInput {
  /** Live tasks as loaded (the store's order). */
  readonly tasks: readonly TaskRecord[];
  readonly category: TaskPageCategory;
  readonly chips: TaskPageChips;
  /** The current (not debounced) search text, used while searching by note title. */
  readonly query: string;
  readonly noteTitles: ReadonlyMap<string, string>;
  /** An order was chosen: widened lists keep the store's order instead of active then done. */
  readonly sortChosen: boolean;
}

export interface TaskPageList {
  readonly visible: readonly TaskRecord[];
  readonly activeCount: number;
  readonly doneCount: number;
}

export function taskPageList({ tasks, category, chips, query, noteTitles, sortChosen }: TaskPageListInput): TaskPageList {
  const split = filterTasks(tasks, {
    query,
    searchNoteTitle: chips.searchNoteTitle,
    noteTitles,
    withNote: chips.withNote,
    withoutNote: chips.withoutNote,
  });
  let visible: readonly TaskRecord[];
  if (chips.includeDone) {
    if (sortChosen) {
      const kept = new Set([...split.active, ...split.done]);
      visible = tasks.filter((task) => kept.has(task));
    } else visible = [...split.active, ...split.done];
  } else visible = category === 'done' ? split.done : split.active;
  return { visible, activeCount: split.active.length, doneCount: split.done.length };
}
