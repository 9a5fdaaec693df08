import { Button, Progress } from '@mantine/core';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { reportFailure } from '../../../platform/notifications';
import {
  filterTasks,
  taskSections,
  useNoteTasks,
  useTaskPending,
  useTasksStoreApi,
  type TaskRecord,
  type TaskSection,
} from '../../../stores/tasks-store';
import { useNotesStoreApi } from '../../../stores/notes-store';
import { useRowContextMenu } from '../../menus';
import { EntityTagsColorPopover, TaskContextMenu, confirmDeleteTaskForever, type TagsColorTarget } from '../../selection';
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
}

interface MenuState {
  readonly ids: readonly string[];
  readonly x: number;
  readonly y: number;
}

const NO_ACTIVE = <span className="noteTasksNoActive" />;

/**
 * The note's tasks in its editor panel: the progress of the live tasks, the create field, the
 * active tasks (pinned first, sortable) and the foldable done and trash sections with their own
 * actions. Done and delete clicks commit after a delay that a second click or Escape cancels.
 */
export function NoteTasksSegment({ noteId, trashed, visible, folded, onFoldedChange }: NoteTasksSegmentProps) {
  const { t } = useTranslation();
  const store = useTasksStoreApi();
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

  const [menu, setMenu] = useState<MenuState | null>(null);
  const openMenuAt = useCallback((id: string, x: number, y: number) => setMenu({ ids: [id], x, y }), []);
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
    if (!visible || (!menuOpen && !hasPending)) return undefined;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      if (menuOpen) setMenu(null);
      else cancelAll();
      event.stopPropagation();
      event.preventDefault();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [visible, menuOpen, hasPending, cancelAll]);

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
  const selection = useMemo<TaskListSelection>(
    () => ({
      selectionMode: false,
      selectedIds: new Set<string>(),
      onActivate: () => {},
      onContextMenu: rowMenu.handleContextMenu,
      touchMenu: rowMenu.touchMenu,
      openMenuAt: (id: string, x: number, y: number) => openMenuAt(id, x, y),
    }),
    [rowMenu.handleContextMenu, rowMenu.touchMenu, openMenuAt],
  );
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

  return (
    <div className="noteTasksSegment" data-note-tasks={noteId}>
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
          onRename={requestRename}
          onEditTagsColor={editTagsColor}
        />
      )}
      <EntityTagsColorPopover target={popover} onClose={() => setPopover(null)} />
      <AttachToNotePicker target={picker?.target ?? null} onPick={onPick} onClose={() => setPicker(null)} />
    </div>
  );
}
