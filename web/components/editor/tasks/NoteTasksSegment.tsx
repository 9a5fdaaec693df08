import { Button, Progress } from '@mantine/core';
import { useCallback, useEffect, useMemo, useRef, useState, type FocusEvent, type KeyboardEvent as ReactKeyboardEvent } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { reportFailure } from '../../../platform/notifications';
import {
  filterTasks,
  taskSections,
  useNoteTasks,
  useTaskPending,
  useOptionalTasksStoreApi,
  type TaskRecord,
  type TaskSection,
} from '../../../stores/tasks-store';
import { useNotesStoreApi } from '../../../stores/notes-store';
import { menuTargetIds } from '../../../domain/selection';
import { BulkActionsMenu, SelectionBar, useBulkBusy, useEntityActions } from '../../kit/bulk';
import { useElementWidth } from '../../kit/useElementWidth';
import { useRowContextMenu } from '../../menus';
import {
  EntityTagsColorPopover,
  TaskContextMenu,
  confirmDeleteTaskForever,
  taskItemState,
  useMultiselect,
  useTaskActionHandlers,
  type TagsColorTarget,
} from '../../selection';
import { useNoteActionContext } from '../../kit/useNoteActionContext';
import { AttachToNotePicker, applyAttachPick, type AttachPick, type AttachPickerTarget } from '../../task-picker';
import {
  TaskList,
  beginTaskDelete,
  beginTaskDone,
  type TaskListSelection,
  type TaskRenameRequest,
  type TaskRowHandlers,
} from '../../tasks';
import { TaskCreateField, type TaskCreateFieldHandle } from '../../tasks/TaskCreateField';
import { clearNoteDone, emptyNoteTaskTrash } from './noteTasksPanelActions';
import { TaskSectionHeader } from './TaskSectionHeader';
import { taskProgress } from './taskProgress';
import { bulkBarCapacity } from './bulkBarCapacity';
import './noteTasks.css';

export interface NoteTasksSegmentProps {
  readonly noteId: string;
  /** The note is in the trash: no create field, and no edits. */
  readonly trashed: boolean;
  /** The panel is shown; hiding it commits the pending done and delete clicks. */
  readonly visible: boolean;
  /** Folded sections of this note (remembered by the panel while it lives). */
  readonly folded: ReadonlySet<TaskSection>;
  readonly onFoldedChange: (folded: ReadonlySet<TaskSection>) => void;
  /** The panel header's place for the bulk bar while tasks are selected; without one the bar shows above the list. */
  readonly bulkBarSlot?: HTMLElement | null;
  /** Selection mode starts or ends (the header gives its row to the bulk bar). */
  readonly onSelectionModeChange?: (selecting: boolean) => void;
}

interface MenuState {
  readonly ids: readonly string[];
  readonly x: number;
  readonly y: number;
}

const NO_ACTIVE = <span className="noteTasksNoActive" />;
const NONE_SELECTED: ReadonlySet<string> = new Set();

/**
 * The note's tasks in its editor panel: the progress of the live tasks, the create field, the
 * active tasks (pinned first, sortable) and the foldable done and trash sections with their own
 * actions. Done and delete clicks commit after a delay that a second click or Escape cancels.
 */
export function NoteTasksSegment({
  noteId,
  trashed,
  visible,
  folded,
  onFoldedChange,
  bulkBarSlot = null,
  onSelectionModeChange,
}: NoteTasksSegmentProps) {
  const { t } = useTranslation();
  const store = useOptionalTasksStoreApi();
  const notesStore = useNotesStoreApi();
  const tasks = useNoteTasks(noteId);
  const pending = useTaskPending();
  const { flushAll, cancelAll } = pending;

  // Hiding the panel commits what is pending (unmounting does so by itself).
  useEffect(() => {
    if (!visible) flushAll();
  }, [visible, flushAll]);

  const split = useMemo(() => filterTasks(tasks), [tasks]);
  const sections = useMemo(() => taskSections(split), [split]);
  const shown = (section: TaskSection) => !folded.has(section);
  const toggleFold = (section: TaskSection) => {
    const next = new Set(folded);
    if (next.has(section)) next.delete(section);
    else next.add(section);
    onFoldedChange(next);
  };
  const progress = taskProgress(tasks);

  const createRef = useRef<TaskCreateFieldHandle | null>(null);
  const onCreate = useCallback(
    async (text: string) => {
      if (store === null) return;
      if (folded.has('active') || folded.has('pinned')) {
        const next = new Set(folded);
        next.delete('active');
        next.delete('pinned');
        onFoldedChange(next);
      }
      await store.createTask({ noteId, text });
    },
    [store, noteId, folded, onFoldedChange],
  );

  // Selection: one bucket per section (the active tasks with the pinned ones, done, trash); select
  // all takes the unfolded sections.
  const buckets = useMemo(() => {
    const ids = (keys: readonly TaskSection[]) =>
      sections.filter((s) => keys.includes(s.key) && !folded.has(s.key)).flatMap((s) => s.tasks.map((task) => task.id));
    return [ids(['pinned', 'active']), ids(['done']), ids(['trash'])].filter((bucket) => bucket.length > 0);
  }, [sections, folded]);
  const bucketsRef = useRef(buckets);
  bucketsRef.current = buckets;
  const listedIds = useMemo(() => buckets.flat(), [buckets]);
  const multiselect = useMultiselect({
    bucketOf: (id) => bucketsRef.current.find((bucket) => bucket.includes(id)) ?? null,
    getAllIds: () => bucketsRef.current.flat(),
    rangeMode: 'replace',
    ctrlFirst: true,
    onPlain: () => {},
    resetKey: noteId,
    rows: listedIds,
  });
  const { selectionMode, selectedIds, exit, enterWith, toggle } = multiselect;
  useEffect(() => {
    onSelectionModeChange?.(selectionMode);
  }, [selectionMode, onSelectionModeChange]);
  useEffect(() => () => onSelectionModeChange?.(false), [onSelectionModeChange]);
  const barWidth = useElementWidth(bulkBarSlot);

  const [menu, setMenu] = useState<MenuState | null>(null);
  const openMenuAt = useCallback(
    (id: string, x: number, y: number) => setMenu({ ids: menuTargetIds(id, selectionMode, selectedIds), x, y }),
    [selectionMode, selectedIds],
  );
  const rowMenu = useRowContextMenu({ onOpen: openMenuAt });
  const menuTasks = useMemo(() => {
    if (menu === null) return [];
    const wanted = new Set(menu.ids);
    return tasks.filter((task) => wanted.has(task.id));
  }, [menu, tasks]);

  const [picker, setPicker] = useState<{ target: AttachPickerTarget; ids: readonly string[] } | null>(null);
  const onPick = (pick: AttachPick) => {
    const ids = picker?.ids ?? [];
    setPicker(null);
    if (store === null) return;
    applyAttachPick({ tasks: store, notes: notesStore }, ids, pick).catch((err: unknown) =>
      console.error('[tasks] failed to attach the tasks to the note', err),
    );
  };

  // Escape cancels the pending clicks, or closes the row menu first.
  const menuOpen = menu !== null;
  const hasPending = pending.pending.size > 0;
  useEffect(() => {
    if (!visible || selectionMode || (!menuOpen && !hasPending)) return undefined;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      if (menuOpen) setMenu(null);
      else cancelAll();
      event.stopPropagation();
      event.preventDefault();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [visible, selectionMode, menuOpen, hasPending, cancelAll]);

  const handlers = useMemo<TaskRowHandlers>(() => {
    if (store === null || trashed) return { toggleDone: () => {} };
    return {
      toggleDone: (task: TaskRecord) => beginTaskDone(pending, store, task),
      togglePin: (task: TaskRecord) => {
        const write = task.isPinned ? store.unpinTask(task.id) : store.pinTask(task.id);
        write.catch((err: unknown) => console.error('[tasks] failed to pin the task', err));
      },
      delete: (task: TaskRecord) => beginTaskDelete(pending, store, task),
      restore: (task: TaskRecord) => {
        store.restoreTask(task.id).catch((err: unknown) => console.error('[tasks] failed to restore the tasks', err));
      },
      deleteForever: (task: TaskRecord) => {
        void confirmDeleteTaskForever(t).then((yes) => {
          if (!yes) return;
          store
            .deleteTaskForever(task.id)
            .catch((err: unknown) =>
              reportFailure(t, '[tasks] failed to delete the task permanently', 'tasks.deleteForeverFailedTitle', err),
            );
        });
      },
    };
  }, [store, trashed, pending, t]);
  // A note in the trash keeps its tasks as they are: no menu, no selection.
  const selection = useMemo<TaskListSelection>(
    () =>
      trashed
        ? { selectionMode: false, selectedIds: NONE_SELECTED, onActivate: () => {} }
        : {
            selectionMode,
            selectedIds,
            onActivate: multiselect.handleActivate,
            onContextMenu: rowMenu.handleContextMenu,
            touchMenu: rowMenu.touchMenu,
            onToggleSelect: (id: string) => (selectionMode ? toggle(id) : enterWith(id)),
            openMenuAt: (id: string, x: number, y: number) => openMenuAt(id, x, y),
          },
    [
      trashed,
      selectionMode,
      selectedIds,
      multiselect.handleActivate,
      rowMenu.handleContextMenu,
      rowMenu.touchMenu,
      toggle,
      enterWith,
      openMenuAt,
    ],
  );

  const listed = useCallback(() => bucketsRef.current.flat(), []);
  const openPickerFor = useCallback(
    (list: readonly TaskRecord[], event: unknown) => {
      const button = typeof event === 'object' && event !== null ? (event as { currentTarget?: unknown }).currentTarget : null;
      const at =
        button instanceof Element
          ? { x: button.getBoundingClientRect().left, y: button.getBoundingClientRect().bottom }
          : { x: menu?.x ?? 0, y: menu?.y ?? 0 };
      setPicker({ target: { at, currentNoteId: noteId }, ids: list.map((task) => task.id) });
    },
    [menu, noteId],
  );
  const bulkHandlers = useTaskActionHandlers({ listedIds: listed, onBulkDone: exit, onAttach: openPickerFor });
  const context = useNoteActionContext(false);
  const bulkBusy = useBulkBusy('task');
  const actions = useEntityActions({
    kind: 'task',
    selectionMode,
    selectedIds,
    slice: tasks,
    toRow: taskItemState,
    context,
    buildHandlers: bulkHandlers,
  });
  const onMove = useCallback(
    (id: string, beforeId: string | null, afterId: string | null) => {
      store?.moveTask(id, beforeId, afterId).catch((err: unknown) => console.error('[tasks] failed to move the pinned task', err));
    },
    [store],
  );

  const pinned = useMemo(() => sections.find((s) => s.key === 'pinned')?.tasks ?? [], [sections]);
  const active = sections.find((s) => s.key === 'active')?.tasks ?? [];
  const liveActive = [...(shown('pinned') ? pinned : []), ...(shown('active') ? active : [])];
  const pinnedOrder = useMemo(() => pinned.map((task) => task.id), [pinned]);
  const [renameRequest, setRenameRequest] = useState<TaskRenameRequest | null>(null);
  const requestRename = useCallback((taskId: string) => setRenameRequest((last) => ({ taskId, seq: (last?.seq ?? 0) + 1 })), []);
  const [popover, setPopover] = useState<TagsColorTarget | null>(null);
  const editTagsColor = (task: TaskRecord, mode: 'tags' | 'color') => {
    if (menu === null || store === null) return;
    setPopover({
      kind: 'task',
      entityId: task.id,
      mode,
      color: task.color,
      anchor: { x: menu.x, y: menu.y, element: null },
      writeColor: (color) => store.setColor([task.id], color),
    });
  };

  const bar = selectionMode ? (
    <SelectionBar
      busy={bulkBusy}
      selectedCount={multiselect.liveRowIds.length}
      totalCount={listedIds.length}
      onSelectAll={multiselect.selectAll}
      onCancel={exit}
    >
      <BulkActionsMenu
        entries={actions.entries}
        disabled={multiselect.liveRowIds.length === 0}
        inlineCount={bulkBarCapacity(barWidth, multiselect.liveRowIds.length, actions.entries.length)}
      />
    </SelectionBar>
  ) : null;

  // Enter that ends a rename hands the focus to its list; here it goes on to the create field.
  const lastKey = useRef<string | null>(null);
  const onKeyDownCapture = (event: ReactKeyboardEvent<HTMLDivElement>) => {
    lastKey.current = event.key;
  };
  const onFocusCapture = (event: FocusEvent<HTMLDivElement>) => {
    const target = event.target as Element;
    if (lastKey.current === 'Enter' && target.matches('[data-task-list]') && createRef.current !== null) createRef.current.focus();
    lastKey.current = null;
  };

  return (
    <div
      className="noteTasksSegment"
      data-note-tasks={noteId}
      onKeyDownCapture={onKeyDownCapture}
      onFocusCapture={onFocusCapture}
      onPointerDownCapture={() => (lastKey.current = null)}
    >
      {bar !== null && (bulkBarSlot !== null ? createPortal(bar, bulkBarSlot) : <div className="noteTasksSelectionBar">{bar}</div>)}
      <Progress className="noteTasksProgress" value={progress} size="sm" aria-label={t('editor.tasks')} data-progress={progress} />
      {!trashed && store !== null && <TaskCreateField ref={createRef} onCreate={onCreate} />}
      {tasks.length === 0 && <p className="placeEmptyText noteTasksEmpty">{t('tasks.emptyActive')}</p>}
      {(pinned.length > 0 || active.length > 0) && (
        <TaskList
          tasks={liveActive}
          category="active"
          handlers={handlers}
          pending={pending.pending}
          sectionLabels={pinned.length > 0}
          {...(trashed ? {} : { onMove })}
          selection={selection}
          renameRequest={renameRequest}
          emptyContent={NO_ACTIVE}
        />
      )}
      {sections
        .filter((s) => s.key === 'done' || s.key === 'trash')
        .map((section) => (
          <div key={section.key} className="noteTasksSection">
            <TaskSectionHeader
              section={section.key}
              title={t(section.key === 'done' ? 'tasks.categoryDone' : 'tasks.categoryDeleted')}
              count={section.tasks.length}
              folded={!shown(section.key)}
              onToggle={() => toggleFold(section.key)}
              action={
                trashed || store === null ? undefined : section.key === 'done' ? (
                  <Button
                    size="compact-xs"
                    variant="subtle"
                    onClick={() => clearNoteDone(store, t, noteId)}
                    data-task-section-action="clear-done"
                  >
                    {t('tasks.clearDone')}
                  </Button>
                ) : (
                  <Button
                    size="compact-xs"
                    variant="subtle"
                    color="red"
                    onClick={() => void emptyNoteTaskTrash(store, t, noteId)}
                    data-task-section-action="empty-trash"
                  >
                    {t('actions.emptyTrash')}
                  </Button>
                )
              }
            />
            {shown(section.key) && (
              <TaskList
                tasks={section.tasks}
                category={section.key === 'done' ? 'done' : 'trash'}
                handlers={handlers}
                pending={pending.pending}
                selection={selection}
                renameRequest={renameRequest}
              />
            )}
          </div>
        ))}
      {menu !== null && (
        <TaskContextMenu
          tasks={menuTasks}
          x={menu.x}
          y={menu.y}
          onClose={() => setMenu(null)}
          pinnedOrder={trashed ? null : pinnedOrder}
          onToggleDoneOne={handlers.toggleDone}
          {...(handlers.delete !== undefined ? { onDeleteOne: handlers.delete } : {})}
          onAttach={(list) => setPicker({ target: { at: { x: menu.x, y: menu.y }, currentNoteId: noteId }, ids: list.map((x) => x.id) })}
          onEnterSelection={enterWith}
          listedIds={listed}
          onBulkDone={exit}
          onRename={requestRename}
          onEditTagsColor={editTagsColor}
        />
      )}
      <EntityTagsColorPopover target={popover} onClose={() => setPopover(null)} />
      <AttachToNotePicker target={picker?.target ?? null} onPick={onPick} onClose={() => setPicker(null)} />
    </div>
  );
}
