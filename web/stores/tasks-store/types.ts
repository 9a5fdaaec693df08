// The tasks store of a page: the Tasks page's list, each asked-for note's list, and the writes.

import type { Chips } from '../../domain/db/listPredicates';
import type { WriteProgress } from '../../domain/db/writeProgress';
import type { ColorKey } from '../../domain/colors/colorKeys';
import type { ListedTaskCounts, TaskRecord } from '../../feature/tasks-domain';

export type { TaskRecord };

export type TaskPageCategory = 'active' | 'done';

export interface TasksState {
  /** Live tasks of the page query. */
  readonly tasks: readonly TaskRecord[];
  /** Trashed tasks of the page query. */
  readonly deletedTasks: readonly TaskRecord[];
  /** Every task of each note asked for, trashed ones included. */
  readonly noteTasksByNoteId: Readonly<Record<string, readonly TaskRecord[]>>;
  /** Live done tasks, counted only while the category is "done". */
  readonly doneCount: number | null;
  readonly isLoading: boolean;
  readonly error: string | null;
  readonly pageCategory: TaskPageCategory;
  /**
   * While `tasks` holds only the first screen of a new page query: how many live tasks the whole
   * list holds, open and done apart; null once the whole list is in.
   */
  readonly firstScreenCounts: ListedTaskCounts | null;
}

export interface TaskSortOptions {
  readonly sortBy?: string | null;
  readonly sortDirection?: string | null;
  /** Order of the trashed tasks (the trash place). */
  readonly trashSortBy?: string | null;
  readonly trashSortDirection?: string | null;
}

export interface TaskLoadOptions extends TaskSortOptions {
  /**
   * A new query shows the first screen of live tasks (with the counts of the whole list) before
   * the whole list is in; the same query again replaces the held list at once.
   */
  readonly firstScreen?: boolean;
}

interface NewTaskInput {
  readonly text: string;
  readonly noteId?: string | null;
  readonly isPinned?: boolean;
}

export interface TasksActions {
  setPageCategory(category: TaskPageCategory): Promise<void>;
  loadTasks(queryText: string | null, chips: Chips | null, options?: TaskLoadOptions): Promise<void>;
  loadNoteTasks(noteId: string): Promise<void>;
  createTask(input: NewTaskInput): Promise<TaskRecord>;
  toggleTask(id: string): Promise<void>;
  setTasksDone(ids: readonly string[], done: boolean): Promise<void>;
  softDeleteTask(id: string): Promise<void>;
  softDeleteTasks(ids: readonly string[]): Promise<void>;
  restoreTask(id: string): Promise<void>;
  restoreTasks(ids: readonly string[]): Promise<void>;
  setTaskNote(id: string, noteId: string | null): Promise<void>;
  setTasksNotes(ids: readonly string[], noteId: string | null): Promise<void>;
  updateTaskText(id: string, text: string): Promise<void>;
  queueTaskText(id: string, text: string): void;
  beginTaskTextEdit(id: string): void;
  flushTaskText(id: string): Promise<void>;
  discardTaskText(id: string): Promise<void>;
  clearDoneSoft(): Promise<number>;
  clearDoneSoftForNote(noteId: string): Promise<number>;
  deleteTaskForever(id: string): Promise<void>;
  /** Says through `progress` when the purge has committed, before the lists are read again. */
  deleteTasksForever(ids: readonly string[], progress?: WriteProgress): Promise<void>;
  /** Says through `progress` when the purge has committed, before the lists are read again. */
  emptyDeletedTasks(noteId?: string | null, progress?: WriteProgress): Promise<number>;
  emptyDeletedTasksForNote(noteId: string): Promise<number>;
  countDeletedTasks(noteId?: string | null): Promise<number>;
  setColor(ids: readonly string[], color: ColorKey): Promise<void>;
  pinTask(id: string): Promise<void>;
  pinTasks(ids: readonly string[]): Promise<void>;
  unpinTask(id: string): Promise<void>;
  unpinTasks(ids: readonly string[]): Promise<void>;
  moveTask(id: string, beforeId: string | null, afterId: string | null): Promise<void>;
}

export type TasksStoreSnapshot = TasksState & TasksActions;

/** Starts and stops the store's timers; tests hand in their own clock. */
export interface TaskTimers {
  set(run: () => void, ms: number): unknown;
  clear(handle: unknown): void;
}

export interface TasksStoreOptions {
  readonly timers?: TaskTimers;
}

export interface TasksStore extends TasksActions {
  getState(): TasksStoreSnapshot;
  subscribe(listener: () => void): () => void;
  /** Stops following change events (the page goes away). */
  dispose(): void;
}
