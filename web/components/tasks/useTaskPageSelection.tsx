import { useCallback, useMemo, useRef, useState, type ReactNode } from 'react';
import { menuTargetIds } from '../../domain/selection';
import { useNotesStoreApi } from '../../stores/notes-store';
import { useTasksStoreApi, type TaskPendingApi, type TaskRecord } from '../../stores/tasks-store';
import { BulkActionsMenu } from '../kit/bulk/BulkActionsMenu';
import { SelectionBar } from '../kit/bulk/SelectionBar';
import { useEntityActions } from '../kit/bulk/useEntityActions';
import { useBulkBusy } from '../kit/bulk/bulkBusy';
import { useRowContextMenu } from '../menus';
import {
  EntityTagsColorPopover,
  TaskContextMenu,
  taskItemState,
  useMultiselect,
  useTaskActionHandlers,
  type TagsColorTarget,
} from '../selection';
import { useNoteActionContext } from '../kit/useNoteActionContext';
import { AttachToNotePicker, applyAttachPick, type AttachPick, type AttachPickerTarget } from '../task-picker';
import { beginTaskDelete, beginTaskDone } from './delayedActions';
import type { TaskListSelection } from './types';

const NOTHING: readonly TaskRecord[] = [];

/** Bulk actions shown as buttons before the rest go into the "Actions" menu. */
const TASK_BULK_INLINE = 5;

interface MenuState {
  readonly ids: readonly string[];
  readonly x: number;
  readonly y: number;
  readonly element: HTMLElement | null;
}

interface PickerState extends AttachPickerTarget {
  readonly taskIds: readonly string[];
  readonly bulk: boolean;
}

export interface TaskPageSelectionOptions {
  /** The listed tasks in display order. */
  readonly visible: readonly TaskRecord[];
  /** Text, chips and category: a change ends the selection. */
  readonly resetKey: string;
  /** The pinned block's order while it is sortable, else null. */
  readonly pinnedOrder: readonly string[] | null;
  readonly pending: TaskPendingApi;
  readonly onRename: (id: string) => void;
}

export interface TaskPageSelection {
  readonly list: TaskListSelection;
  readonly selectionMode: boolean;
  readonly selectionBar: ReactNode;
  readonly overlays: ReactNode;
  readonly exit: () => void;
  /** The row's attach button: the picker for one task. */
  readonly attachOne: (task: TaskRecord, at: { readonly x: number; readonly y: number }) => void;
  /** Escape undoes one layer: the row menu, then the single picker, then the bulk picker; false when none was open. */
  readonly closeTopLayer: () => boolean;
}

function rowOf(target: EventTarget | null): HTMLElement | null {
  return target instanceof Element ? (target.closest<HTMLElement>('[data-task-id]') ?? null) : null;
}

function pointOf(event: unknown): { x: number; y: number } | null {
  if (event === null || typeof event !== 'object' || !('currentTarget' in event)) return null;
  const element = (event as { currentTarget: unknown }).currentTarget;
  if (!(element instanceof Element)) return null;
  const box = element.getBoundingClientRect();
  return { x: box.left, y: box.bottom };
}

/**
 * Selection on the Tasks page: one bucket of the listed ids, ranges replace, Ctrl (Cmd) first; the
 * bulk bar, the row menu, the attach pickers and the tags-and-colour popover.
 */
export function useTaskPageSelection({ visible, resetKey, pinnedOrder, pending, onRename }: TaskPageSelectionOptions): TaskPageSelection {
  const store = useTasksStoreApi();
  const notesStore = useNotesStoreApi();
  const ids = useMemo(() => visible.map((task) => task.id), [visible]);
  const multiselect = useMultiselect({
    bucketOf: (id) => (ids.includes(id) ? ids : null),
    getAllIds: () => ids,
    rangeMode: 'replace',
    ctrlFirst: true,
    onPlain: () => {},
    resetKey,
    rows: ids,
  });
  const { selectionMode, selectedIds, exit, enterWith, liveRowIds } = multiselect;

  const [menu, setMenu] = useState<MenuState | null>(null);
  const [picker, setPicker] = useState<PickerState | null>(null);
  const [popover, setPopover] = useState<TagsColorTarget | null>(null);

  const openMenuAt = useCallback(
    (id: string, x: number, y: number, target: EventTarget | null) => {
      const menuIds = menuTargetIds(id, selectionMode, selectedIds);
      setMenu({ ids: menuIds, x, y, element: rowOf(target) });
    },
    [selectionMode, selectedIds],
  );
  const rowMenu = useRowContextMenu({ onOpen: openMenuAt });

  const onPick = useCallback(
    (pick: AttachPick) => {
      const target = picker;
      setPicker(null);
      if (target === null) return;
      if (target.bulk) exit();
      applyAttachPick({ tasks: store, notes: notesStore }, target.taskIds, pick).catch((err: unknown) =>
        console.error('[tasks] failed to attach the tasks to the note', err),
      );
    },
    [picker, exit, store, notesStore],
  );

  const menuRef = useRef(menu);
  menuRef.current = menu;
  const pickerRef = useRef(picker);
  pickerRef.current = picker;
  const onAttach = useCallback((tasks: readonly TaskRecord[], event: unknown) => {
    const fromMenu = menuRef.current;
    const at = fromMenu !== null ? { x: fromMenu.x, y: fromMenu.y } : (pointOf(event) ?? { x: 0, y: 0 });
    setPicker({ at, taskIds: tasks.map((task) => task.id), bulk: fromMenu === null || tasks.length > 1 });
  }, []);
  const onEditTagsColor = useCallback(
    (task: TaskRecord, mode: 'tags' | 'color') => {
      const at = menuRef.current;
      setPopover({
        kind: 'task',
        entityId: task.id,
        mode,
        color: task.color,
        anchor: { x: at?.x ?? 0, y: at?.y ?? 0, element: at?.element ?? null },
        writeColor: (color) => store.setColor([task.id], color),
      });
    },
    [store],
  );
  const onToggleDoneOne = useCallback((task: TaskRecord) => beginTaskDone(pending, store, task), [pending, store]);
  const onDeleteOne = useCallback((task: TaskRecord) => beginTaskDelete(pending, store, task), [pending, store]);
  const listedIds = useCallback(() => ids, [ids]);
  const handlerOptions = {
    onEnterSelection: enterWith,
    onRename,
    pinnedOrder,
    onEditTagsColor,
    onAttach,
    onToggleDoneOne,
    onDeleteOne,
    listedIds,
    onBulkDone: exit,
  };
  const buildBulkHandlers = useTaskActionHandlers({ ...handlerOptions, onRename: undefined, onEditTagsColor: undefined });
  const context = useNoteActionContext(false);
  // Outside selection mode there is no bar: the whole list need not be looked at.
  const bulkBusy = useBulkBusy('task');
  const actions = useEntityActions({
    kind: 'task',
    selectionMode,
    selectedIds,
    slice: selectionMode ? visible : NOTHING,
    toRow: taskItemState,
    context,
    buildHandlers: buildBulkHandlers,
  });

  const selectionBar = selectionMode ? (
    <SelectionBar
      busy={bulkBusy}
      selectedCount={liveRowIds.length}
      totalCount={ids.length}
      onSelectAll={multiselect.selectAll}
      onCancel={exit}
    >
      <BulkActionsMenu entries={actions.entries} disabled={liveRowIds.length === 0} inlineCount={TASK_BULK_INLINE} />
    </SelectionBar>
  ) : null;

  const menuTasks = useMemo(() => {
    if (menu === null) return [];
    const wanted = new Set(menu.ids);
    return visible.filter((task) => wanted.has(task.id));
  }, [menu, visible]);

  const overlays = (
    <>
      {menu !== null && menuTasks.length > 0 && (
        <TaskContextMenu tasks={menuTasks} x={menu.x} y={menu.y} onClose={() => setMenu(null)} {...handlerOptions} />
      )}
      <AttachToNotePicker target={picker} onPick={onPick} onClose={() => setPicker(null)} />
      <EntityTagsColorPopover target={popover} onClose={() => setPopover(null)} />
    </>
  );

  const list = useMemo<TaskListSelection>(
    () => ({
      selectionMode,
      selectedIds,
      onActivate: multiselect.handleActivate,
      onContextMenu: rowMenu.handleContextMenu,
      touchMenu: rowMenu.touchMenu,
      onToggleSelect: (id: string) => (selectionMode ? multiselect.toggle(id) : enterWith(id)),
      openMenuAt,
    }),
    [selectionMode, selectedIds, multiselect, rowMenu, enterWith, openMenuAt],
  );

  const attachOne = useCallback((task: TaskRecord, at: { x: number; y: number }) => {
    setPicker({ at, taskIds: [task.id], bulk: false });
  }, []);

  const closeTopLayer = useCallback((): boolean => {
    if (menuRef.current !== null) {
      setMenu(null);
      return true;
    }
    if (pickerRef.current !== null) {
      setPicker(null);
      return true;
    }
    return false;
  }, []);

  return { list, selectionMode, selectionBar, overlays, exit, attachOne, closeTopLayer };
}
