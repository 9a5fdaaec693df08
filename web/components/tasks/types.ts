// What the task rows and lists take from the place that shows them (the Tasks page, a note's tasks
// segment, the trash): the handlers of the row actions, the selection and the create field.

import type { KeyboardEvent, MouseEvent, ReactNode } from 'react';
import type { TaskPendingKind, TaskRecord } from '../../stores/tasks-store';
import type { RowTouchMenu } from '../menus';

export type TaskListCategory = 'active' | 'done' | 'trash';

/** The row actions a list offers; an absent handler hides its button. */
export interface TaskRowHandlers {
  /** The done indicator (the owner starts the delayed commit). */
  readonly toggleDone: (task: TaskRecord) => void;
  /** Pin or unpin (live active tasks). */
  readonly togglePin?: (task: TaskRecord) => void;
  /** The row's delete icon on a live task (the owner starts the delayed delete). */
  readonly delete?: (task: TaskRecord) => void;
  readonly restore?: (task: TaskRecord) => void;
  readonly deleteForever?: (task: TaskRecord) => void;
  /** "Attach to a note" on a live task without a note; the point is where the picker opens. */
  readonly attach?: (task: TaskRecord, at: { readonly x: number; readonly y: number }) => void;
  /** A click on the attached note's title. */
  readonly openNote?: (noteId: string) => void;
}

/** The selection controller of the list's owner (`useMultiselect`). */
export interface TaskListSelection {
  readonly selectionMode: boolean;
  readonly selectedIds: ReadonlySet<string>;
  readonly onActivate: (id: string, event: MouseEvent | KeyboardEvent) => void;
  readonly onContextMenu?: (id: string, event: MouseEvent) => void;
  readonly touchMenu?: RowTouchMenu;
  /** Space on the keyboard cursor's task. */
  readonly onToggleSelect?: (id: string) => void;
  /** Opens the row menu at a point (a touch drag of a pinned row released in place). */
  readonly openMenuAt?: (id: string, x: number, y: number, target: EventTarget | null) => void;
}

export interface TaskCreateField {
  /** Creates a task from the trimmed, non-blank text. */
  readonly onCreate: (text: string) => Promise<unknown>;
  /** Each new value focuses the field. */
  readonly focusRequest?: number;
}

export interface TaskRenameRequest {
  readonly taskId: string;
  /** A new number asks again for the same task. */
  readonly seq: number;
}

export interface TaskListProps {
  /** The tasks in display order; live pinned active tasks go first in their own block. */
  readonly tasks: readonly TaskRecord[];
  /** Chooses the empty text when `emptyContent` is absent. */
  readonly category: TaskListCategory;
  readonly handlers: TaskRowHandlers;
  /** Task id to the kind of its delayed action (`useTaskPending`). */
  readonly pending: ReadonlyMap<string, TaskPendingKind>;
  /** Titles of the attached notes by note id (the link on the row). */
  readonly noteTitles?: ReadonlyMap<string, string>;
  /** The create field above the rows; absent: none. */
  readonly create?: TaskCreateField;
  /** "Pinned" / "Others" labels around the pinned block. */
  readonly sectionLabels?: boolean;
  /** Present: the pinned block is drag-sortable (outside selection mode); a drop tells the new neighbours. */
  readonly onMove?: (id: string, beforeId: string | null, afterId: string | null) => void;
  /** Arrow keys, Enter, Space, Backspace and Escape over the rows. */
  readonly keyboard?: boolean;
  readonly virtualized?: boolean;
  readonly renameRequest?: TaskRenameRequest | null;
  readonly selection?: TaskListSelection;
  /** Shown instead of the built-in empty text. */
  readonly emptyContent?: ReactNode;
  /** Backspace in an emptied rename field trashes the task at once (default: the store's softDeleteTask). */
  readonly trashNow?: (task: TaskRecord) => Promise<void>;
}
