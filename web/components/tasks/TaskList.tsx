import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { List, useDynamicRowHeight, useListRef, type RowComponentProps } from 'react-window';
import { reportFailure } from '../../platform/notifications';
import { useOptionalTasksStoreApi, type TaskRecord } from '../../stores/tasks-store';
import { TaskCreateField, type TaskCreateFieldHandle } from './TaskCreateField';
import { PinnedBlock } from '../list-place/PinnedBlock';
import { SortableTaskRow } from './SortableTaskRow';
import { TaskRow, type TaskRowProps } from './TaskRow';
import { moveCursor, rowIndexOfTask, taskAfterBackspace, taskListLayout, type TaskListRow } from './taskListRows';
import type { TaskListCategory, TaskListProps } from './types';
import { useListedTaskTags } from './useListedTaskTags';
import type { RenameEnd } from './useTaskRenameField';
import '../list-place/listPlace.css';
import './tasks.css';

/** Estimated row height before measuring, and the rows rendered beyond the visible ones. */
const TASK_ROW_ESTIMATE_PX = 49;
const TASK_LIST_OVERSCAN = 8;

const EMPTY_KEYS: Record<TaskListCategory, string> = {
  active: 'tasks.emptyActive',
  done: 'tasks.emptyDone',
  trash: 'tasks.emptyDeleted',
};

/** Keys typed into a field belong to the field. */
const TEXT_FIELD = 'input, textarea, select, [contenteditable=""], [contenteditable="true"]';

interface VirtualRowProps {
  readonly rows: readonly TaskListRow[];
  readonly render: (row: TaskListRow, index: number) => ReactNode;
}

function VirtualRow({ index, style, ariaAttributes, rows, render }: RowComponentProps<VirtualRowProps>) {
  const row = rows[index];
  if (row === undefined) return null;
  return (
    <div style={style} {...ariaAttributes} className="taskVirtualRow">
      {render(row, index)}
    </div>
  );
}

/**
 * A list of tasks: an optional create field, the pinned block (sortable when the owner allows
 * manual order), the other rows, rename in place, the keyboard cursor, and optional virtualisation.
 */
export function TaskList(props: TaskListProps) {
  const { tasks, category, handlers, pending, noteTitles, create, sectionLabels = false, onMove, keyboard = false } = props;
  const { virtualized = false, renameRequest = null, selection, emptyContent } = props;
  const { t } = useTranslation();
  const store = useOptionalTasksStoreApi();
  const tagsOf = useListedTaskTags(tasks);
  const layout = useMemo(() => taskListLayout(tasks), [tasks]);
  const [renamingId, setRenamingId] = useState<string | null>(null);
  const [cursorId, setCursorId] = useState<string | null>(null);
  const createRef = useRef<TaskCreateFieldHandle | null>(null);
  const areaRef = useRef<HTMLDivElement | null>(null);
  const listRef = useListRef(null);

  const trashNowProp = props.trashNow;
  const trashNow = useCallback(
    (task: TaskRecord): Promise<void> => {
      if (trashNowProp !== undefined) return trashNowProp(task);
      if (store === null) return Promise.resolve();
      return store.softDeleteTask(task.id);
    },
    [trashNowProp, store],
  );
  const reportTrashFailure = useCallback(
    (err: unknown) => reportFailure(t, '[tasks] failed to move the tasks to the trash', 'tasks.trashFailedTitle', err),
    [t],
  );

  const focusAfterEdit = useCallback(() => {
    if (createRef.current !== null) createRef.current.focus();
    else areaRef.current?.focus();
  }, []);

  const scrollToTask = useCallback(
    (id: string) => {
      const index = rowIndexOfTask(layout, id);
      if (virtualized && index >= 0) listRef.current?.scrollToRow({ index, align: 'auto' });
      requestAnimationFrame(() => {
        areaRef.current?.querySelector(`[data-task-id="${CSS.escape(id)}"]`)?.scrollIntoView({ block: 'nearest' });
      });
    },
    [layout, virtualized, listRef],
  );

  // A rename asked for from outside (the row menu) opens that task's field.
  const requestSeq = renameRequest?.seq;
  const requestId = renameRequest?.taskId;
  useEffect(() => {
    if (requestId === undefined || !tasks.some((task) => task.id === requestId)) return;
    setRenamingId(requestId);
    scrollToTask(requestId);
    // Only a new request opens the field, not a change of the list.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [requestSeq, requestId]);

  // A task that left the list takes its field and the cursor with it.
  useEffect(() => {
    if (renamingId !== null && !tasks.some((task) => task.id === renamingId)) setRenamingId(null);
    if (cursorId !== null && !tasks.some((task) => task.id === cursorId)) setCursorId(null);
  }, [tasks, renamingId, cursorId]);

  const onStartRename = useCallback((id: string) => setRenamingId(id), []);
  const onRenameEnd = useCallback(
    (id: string, how: RenameEnd) => {
      setRenamingId((current) => (current === id ? null : current));
      if (how === 'enter') focusAfterEdit();
      else if (how === 'escape') areaRef.current?.focus();
    },
    [focusAfterEdit],
  );
  const orderedRef = useRef(layout.ordered);
  orderedRef.current = layout.ordered;
  const onBackspaceEmpty = useCallback(
    (task: TaskRecord, restored: Promise<void>) => {
      const next = taskAfterBackspace(orderedRef.current, task.id);
      setRenamingId((current) => (current === task.id ? null : current));
      if (!next.others) {
        // The only live task keeps its text; the create field takes over.
        restored.catch((err: unknown) => console.error('[tasks] failed to restore the task text', err));
        focusAfterEdit();
        return;
      }
      restored.then(() => trashNow(task)).catch(reportTrashFailure);
      if (next.previous !== null) setRenamingId(next.previous);
      else focusAfterEdit();
    },
    [focusAfterEdit, trashNow, reportTrashFailure],
  );

  const rowProps = useCallback(
    (task: TaskRecord, isLast: boolean): Omit<TaskRowProps, 'drag' | 'dropIndicator'> => ({
      task,
      t,
      handlers,
      pendingKind: pending.get(task.id),
      noteTitle: task.noteId === null ? undefined : noteTitles?.get(task.noteId),
      tags: tagsOf(task.id),
      selection,
      active: cursorId === task.id,
      isLast,
      renaming: renamingId === task.id,
      onStartRename,
      onRenameEnd,
      onBackspaceEmpty,
    }),
    [t, handlers, pending, noteTitles, tagsOf, selection, cursorId, renamingId, onStartRename, onRenameEnd, onBackspaceEmpty],
  );
  const renderTask = useCallback((task: TaskRecord, isLast: boolean) => <TaskRow key={task.id} {...rowProps(task, isLast)} />, [rowProps]);

  const sortable = onMove !== undefined && selection?.selectionMode !== true;
  const rowCount = layout.rows.length;
  const render = useCallback(
    (row: TaskListRow, index: number): ReactNode =>
      row.kind === 'pinned' ? (
        <PinnedBlock
          ids={row.tasks.map((task) => task.id)}
          className="taskPinnedBlock"
          marker={{ 'data-task-section': 'pinned' }}
          labels={sectionLabels}
          hasOthers={layout.others.length > 0}
          {...(sortable ? { onMove } : {})}
          {...(selection?.openMenuAt !== undefined ? { openMenuAt: selection.openMenuAt } : {})}
          isLastBlock={index === rowCount - 1}
          renderItem={(item) => {
            const task = row.tasks.find((candidate) => candidate.id === item.id)!;
            return item.sortable ? (
              <SortableTaskRow {...rowProps(task, item.isLast)} dropIndicator={item.dropIndicator} />
            ) : (
              renderTask(task, item.isLast)
            );
          }}
          renderOverlay={(id) => {
            const task = row.tasks.find((candidate) => candidate.id === id);
            return task === undefined ? null : <div className="taskDragOverlay">{renderTask(task, false)}</div>;
          }}
        />
      ) : (
        renderTask(row.task, index === rowCount - 1)
      ),
    [rowProps, renderTask, sectionLabels, layout.others.length, sortable, onMove, selection?.openMenuAt, rowCount],
  );

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (!keyboard || event.defaultPrevented) return;
    if (event.target instanceof Element && event.target.closest(TEXT_FIELD) !== null) return;
    const cursorTask = cursorId === null ? undefined : layout.ordered.find((task) => task.id === cursorId);
    let handled = true;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      const next = moveCursor(layout.ordered, cursorId, event.key === 'ArrowDown' ? 1 : -1);
      setCursorId(next);
      if (next !== null) scrollToTask(next);
    } else if (event.key === 'Enter' && cursorTask !== undefined && !cursorTask.isDeleted) handlers.toggleDone(cursorTask);
    else if (event.key === ' ' && cursorTask !== undefined && selection?.onToggleSelect !== undefined)
      selection.onToggleSelect(cursorTask.id);
    else if (event.key === 'Backspace' && cursorTask !== undefined && !cursorTask.isDeleted) trashNow(cursorTask).catch(reportTrashFailure);
    else if (event.key === 'Escape' && cursorId !== null) setCursorId(null);
    else handled = false;
    if (handled) {
      event.preventDefault();
      event.stopPropagation();
    }
  };

  const rowHeight = useDynamicRowHeight({ defaultRowHeight: TASK_ROW_ESTIMATE_PX, key: `${category}:${layout.pinned.length}` });
  const virtualRowProps = useMemo<VirtualRowProps>(() => ({ rows: layout.rows, render }), [layout.rows, render]);
  const keyOf = useCallback((index: number, p: VirtualRowProps) => {
    const row = p.rows[index];
    if (row === undefined) return index;
    return row.kind === 'pinned' ? 'pinned' : row.task.id;
  }, []);

  let content: ReactNode;
  if (tasks.length === 0)
    content = (
      <div className="taskListEmpty">
        {emptyContent !== undefined ? emptyContent : <p className="placeEmptyText">{t(EMPTY_KEYS[category])}</p>}
      </div>
    );
  else if (virtualized)
    content = (
      <List
        className="taskListVirtual"
        listRef={listRef}
        rowComponent={VirtualRow}
        rowCount={rowCount}
        rowHeight={rowHeight}
        rowProps={virtualRowProps}
        rowKey={keyOf}
        overscanCount={TASK_LIST_OVERSCAN}
        data-testid="task-list-rows"
      />
    );
  else
    content = (
      <div className="taskListPlain">
        {layout.rows.map((row, index) => (
          <div key={row.kind === 'pinned' ? 'pinned' : row.task.id}>{render(row, index)}</div>
        ))}
      </div>
    );

  return (
    <div
      ref={areaRef}
      className="taskList"
      data-task-list={category}
      data-virtualized={virtualized || undefined}
      tabIndex={keyboard ? 0 : -1}
      onKeyDown={onKeyDown}
    >
      {create !== undefined && <TaskCreateField ref={createRef} {...create} />}
      {content}
    </div>
  );
}
