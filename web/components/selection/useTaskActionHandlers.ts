import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import type { ActionFace, ActionHandler, MenuAction } from '../../domain/selection';
import { moveNeighbours } from '../../domain/ordering';
import { reportFailure } from '../../platform/notifications';
import { useOptionalTasksStoreApi, type TaskRecord, type TasksStore } from '../../stores/tasks-store';
import { isBulkBusy, startBulkAction, trackBulkAction } from '../kit/bulk/bulkBusy';
import { confirmDeleteTaskForever, heldDeleteTasksForever } from './confirmDeleteTasksForever';

export type TaskHandlers = Partial<Record<MenuAction, ActionHandler>>;

export interface TaskHandlerOptions {
  /** Select: enter selection mode with the one task (left out where selection is not possible). */
  readonly onEnterSelection?: (id: string) => void;
  /** Rename: opens the rename field of the one task in its list. */
  readonly onRename?: (id: string) => void;
  /** The pinned block's order when it is sortable by hand, for moving a task up or down. */
  readonly pinnedOrder?: readonly string[] | null;
  /** Tags or colour of one task. */
  readonly onEditTagsColor?: (task: TaskRecord, mode: 'tags' | 'color') => void;
  /** Attach: opens the attach picker for these tasks (at the menu point or under the bar's button). */
  readonly onAttach?: (tasks: readonly TaskRecord[], event: unknown) => void;
  /** Done state of one task (the list's delayed commit); without it the store writes at once. */
  readonly onToggleDoneOne?: (task: TaskRecord) => void;
  /** Delete of one task (the list's delayed commit); several always go to the trash at once. */
  readonly onDeleteOne?: (task: TaskRecord) => void;
  /** The ids the list shows now (a held confirmation acts only on those still shown). */
  readonly listedIds?: () => readonly string[];
  /** After an action on several tasks has run (or failed): the selection ends. */
  readonly onBulkDone?: () => void;
}

type TaskWrites = Pick<
  TasksStore,
  | 'pinTask'
  | 'unpinTask'
  | 'pinTasks'
  | 'unpinTasks'
  | 'moveTask'
  | 'toggleTask'
  | 'setTasksDone'
  | 'setTaskNote'
  | 'setTasksNotes'
  | 'restoreTask'
  | 'restoreTasks'
  | 'softDeleteTask'
  | 'softDeleteTasks'
  | 'deleteTaskForever'
  | 'deleteTasksForever'
>;

/**
 * The task actions as handlers for a row menu or the bulk bar, for one task or several. Failures of
 * the bulk done state, the move to the trash and the permanent deletion show the failure
 * notification; every action on several tasks ends the selection.
 */
export function useTaskActionHandlers(options: TaskHandlerOptions) {
  const { t } = useTranslation();
  const store = useOptionalTasksStoreApi();
  const { onEnterSelection, onRename, pinnedOrder, onEditTagsColor, onAttach, onToggleDoneOne, onDeleteOne, listedIds, onBulkDone } =
    options;
  return useCallback(
    (tasks: readonly TaskRecord[], face: ActionFace): TaskHandlers => {
      if (store === null) return {};
      return taskHandlers(store, t, tasks, face, {
        onEnterSelection,
        onRename,
        pinnedOrder,
        onEditTagsColor,
        onAttach,
        onToggleDoneOne,
        onDeleteOne,
        listedIds,
        onBulkDone,
      });
    },
    [store, t, onEnterSelection, onRename, pinnedOrder, onEditTagsColor, onAttach, onToggleDoneOne, onDeleteOne, listedIds, onBulkDone],
  );
}

type Translate = Parameters<typeof confirmDeleteTaskForever>[0];

/** The handlers over the store's writes (the hook above binds them to the page's store). */
export function taskHandlers(
  store: TaskWrites,
  t: Translate,
  tasks: readonly TaskRecord[],
  face: ActionFace,
  options: TaskHandlerOptions,
): TaskHandlers {
  const ids = tasks.map((task) => task.id);
  const single = tasks.length === 1 ? tasks[0]! : null;
  const ended = () => options.onBulkDone?.();
  // An action on several tasks shows as running in the selection bar until it ends; a second press
  // meanwhile starts nothing.
  const started = (work: () => Promise<unknown>) => (single !== null ? work() : startBulkAction('task', work));
  const quietly = (work: () => Promise<unknown>, failure: string) => () => {
    started(work)
      ?.catch((err: unknown) => console.error(failure, err))
      .finally(() => {
        if (single === null) ended();
      });
  };
  const reported = (work: () => Promise<unknown>, consoleLine: string, titleKey: string) => () => {
    started(work)
      ?.catch((err: unknown) => reportFailure(t, consoleLine, titleKey, err))
      .finally(() => {
        if (single === null) ended();
      });
  };

  const handlers: TaskHandlers = {
    pin: {
      run:
        single !== null
          ? quietly(() => (single.isPinned ? store.unpinTask(single.id) : store.pinTask(single.id)), '[tasks] failed to pin the task')
          : quietly(() => (face.isPinned ? store.unpinTasks(ids) : store.pinTasks(ids)), '[tasks] bulk action failed'),
    },
    archive: {
      run:
        single !== null && options.onToggleDoneOne !== undefined
          ? () => options.onToggleDoneOne?.(single)
          : reported(
              () => (single !== null ? store.toggleTask(single.id) : store.setTasksDone(ids, !face.isInSecondState)),
              '[tasks] failed to set the done state of the tasks',
              'tasks.setDoneFailedTitle',
            ),
    },
    detachFromNote: {
      run: quietly(
        () => (single !== null ? store.setTaskNote(single.id, null) : store.setTasksNotes(ids, null)),
        '[tasks] failed to detach the tasks from the note',
      ),
    },
    restore: {
      run: quietly(() => (single !== null ? store.restoreTask(single.id) : store.restoreTasks(ids)), '[tasks] failed to restore the tasks'),
    },
    delete: {
      run:
        single !== null && options.onDeleteOne !== undefined
          ? () => options.onDeleteOne?.(single)
          : reported(
              () => (single !== null ? store.softDeleteTask(single.id) : store.softDeleteTasks(ids)),
              '[tasks] failed to move the tasks to the trash',
              'tasks.trashFailedTitle',
            ),
    },
    deleteForever: {
      run: () => {
        if (single !== null) {
          void confirmDeleteTaskForever(t).then((yes) => {
            if (!yes) return;
            store
              .deleteTaskForever(single.id)
              .catch((err: unknown) =>
                reportFailure(t, '[tasks] failed to delete the task permanently', 'tasks.deleteForeverFailedTitle', err),
              );
          });
          return;
        }
        if (isBulkBusy('task')) return;
        heldDeleteTasksForever(t, ids, options.listedIds ?? (() => ids), (left) =>
          trackBulkAction('task', async () => {
            try {
              await store.deleteTasksForever(left);
            } catch (err) {
              console.error('[tasks] failed to delete the task permanently', err);
              throw err;
            }
            ended();
          }),
        );
      },
    },
  };
  if (options.onAttach !== undefined) handlers.attachToNote = { run: (event) => options.onAttach?.(tasks, event) };
  if (single !== null && options.onEnterSelection !== undefined) handlers.select = { run: () => options.onEnterSelection?.(single.id) };
  if (single !== null && options.onRename !== undefined) handlers.rename = { run: () => options.onRename?.(single.id) };
  if (single !== null && options.onEditTagsColor !== undefined) {
    handlers.tags = { run: () => options.onEditTagsColor?.(single, 'tags') };
    handlers.color = { run: () => options.onEditTagsColor?.(single, 'color') };
  }
  if (single !== null && options.pinnedOrder) {
    for (const direction of ['up', 'down'] as const) {
      const neighbours = moveNeighbours(options.pinnedOrder, single.id, direction);
      handlers[direction === 'up' ? 'moveUp' : 'moveDown'] = {
        disabled: neighbours === null,
        run: () => {
          if (neighbours === null) return;
          store
            .moveTask(single.id, neighbours.beforeId, neighbours.afterId)
            .catch((err: unknown) => console.error('[tasks] failed to move the pinned task', err));
        },
      };
    }
  }
  return handlers;
}
