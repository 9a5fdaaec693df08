import { UnstyledButton } from '@mantine/core';
import { memo, type KeyboardEvent, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from '../../platform/theme';
import type { TaskPendingKind, TaskRecord } from '../../stores/tasks-store';
import { GLYPHS } from '../icons';
import { touchMenuProps } from '../menus';
import type { DragBindings } from '../notes/dragBindings';
import type { TaskListSelection, TaskRowHandlers } from './types';
import { RowIconButton } from './RowIconButton';
import { TaskRenameInput } from './TaskRenameInput';
import type { RenameEnd } from './useTaskRenameField';

export interface TaskTag {
  readonly id: string;
  readonly name: string;
}

export interface TaskRowProps {
  readonly task: TaskRecord;
  readonly handlers: TaskRowHandlers;
  readonly pendingKind: TaskPendingKind | undefined;
  /** The attached note's title ('' for an untitled note); undefined while unknown. */
  readonly noteTitle: string | undefined;
  readonly tags: readonly TaskTag[];
  readonly selection: TaskListSelection | undefined;
  /** The keyboard cursor is on this row. */
  readonly active: boolean;
  readonly isLast: boolean;
  readonly renaming: boolean;
  readonly onStartRename: (id: string) => void;
  readonly onRenameEnd: (id: string, how: RenameEnd) => void;
  readonly onBackspaceEmpty: (task: TaskRecord, restored: Promise<void>) => void;
  readonly drag?: DragBindings;
  readonly dropIndicator?: 'before' | 'after' | null;
}

export function taskRowClassName(task: TaskRecord, state: { selected: boolean; active: boolean; pending: boolean; last: boolean }): string {
  return [
    'taskRow',
    task.color !== 'default' ? `noteColor-${task.color} taskRowColored` : '',
    task.isDone && !task.isDeleted ? 'taskRowChecked' : '',
    task.isDeleted ? 'taskRowDeleted' : '',
    state.selected ? 'taskRowSelected' : '',
    state.active ? 'taskRowActive' : '',
    state.pending ? 'taskRowPending' : '',
    state.last ? 'taskRowLast' : '',
  ]
    .filter(Boolean)
    .join(' ');
}

/** Keeps a click on a button of the row from reaching the row (selection). */
const stop = (event: MouseEvent | KeyboardEvent) => event.stopPropagation();

/**
 * One task: the done indicator, the text (or its rename field), the pin marker, tags, the attached
 * note, and the actions shown on hover or focus.
 */
export const TaskRow = memo(function TaskRow({
  task,
  handlers,
  pendingKind,
  noteTitle,
  tags,
  selection,
  active,
  isLast,
  renaming,
  onStartRename,
  onRenameEnd,
  onBackspaceEmpty,
  drag,
  dropIndicator = null,
}: TaskRowProps) {
  const { t } = useTranslation();
  const live = !task.isDeleted;
  const selectionMode = selection?.selectionMode === true;
  const selected = selection?.selectedIds.has(task.id) === true;
  // A pending done shows the task as it will be; the row looks pending until the commit.
  const shownDone = pendingKind === 'done' ? !task.isDone : task.isDone;
  const className = taskRowClassName(task, { selected, active, pending: pendingKind !== undefined, last: isLast });
  const doneLabel = t(shownDone ? 'tasks.markNotDone' : 'tasks.markDone');

  const onRowClick = (event: MouseEvent) => {
    if (renaming) return;
    selection?.onActivate(task.id, event);
  };

  return (
    <div
      ref={drag?.ref}
      style={drag?.style}
      className={className}
      data-task-id={task.id}
      data-shown-done={(shownDone && live) || undefined}
      data-dragging={drag?.isDragging || undefined}
      data-drop-indicator={dropIndicator ?? undefined}
      aria-selected={selectionMode ? selected : undefined}
      {...drag?.attributes}
      {...(renaming ? {} : drag?.listeners)}
      tabIndex={-1}
      onClick={onRowClick}
      onContextMenu={selection?.onContextMenu === undefined || renaming ? undefined : (event) => selection.onContextMenu?.(task.id, event)}
      {...(renaming ? {} : touchMenuProps(selection?.touchMenu, task.id))}
    >
      <span className="taskRowColor" aria-hidden="true" />
      <UnstyledButton
        className="taskDoneIndicator"
        data-task-done-toggle=""
        data-checked={shownDone || undefined}
        aria-label={doneLabel}
        aria-pressed={shownDone}
        title={doneLabel}
        disabled={!live || selectionMode}
        onClick={(event) => {
          stop(event);
          handlers.toggleDone(task);
        }}
      >
        {shownDone && <Icon codePoint={GLYPHS.check} size="sm" />}
      </UnstyledButton>
      <div className="taskRowMain">
        {renaming ? (
          <TaskRenameInput
            task={task}
            onEnd={(how) => onRenameEnd(task.id, how)}
            onBackspaceEmpty={(restored) => onBackspaceEmpty(task, restored)}
          />
        ) : (
          <span className="taskRowText">
            {task.isPinned && live && !task.isDone && (
              <span className="taskPinMarker" aria-hidden="true">
                <Icon codePoint={GLYPHS.pin} size="sm" filled />
              </span>
            )}
            <span className="taskRowTextValue" data-task-text="">
              {task.text}
            </span>
          </span>
        )}
        {(tags.length > 0 || (task.noteId !== null && noteTitle !== undefined)) && (
          <div className="taskRowMeta">
            {task.noteId !== null && noteTitle !== undefined && (
              <UnstyledButton
                className="taskAttached"
                data-task-attached={task.noteId}
                disabled={handlers.openNote === undefined}
                onClick={(event) => {
                  stop(event);
                  if (task.noteId !== null) handlers.openNote?.(task.noteId);
                }}
              >
                {noteTitle !== '' ? noteTitle : t('editor.untitled')}
              </UnstyledButton>
            )}
            {tags.map((tag) => (
              <span key={tag.id} className="noteTagChip">
                #{tag.name}
              </span>
            ))}
          </div>
        )}
      </div>
      {!renaming && <TaskRowActions task={task} handlers={handlers} selectionMode={selectionMode} onStartRename={onStartRename} />}
      {pendingKind !== undefined && <span className="taskPendingOverlay" data-pending={pendingKind} aria-hidden="true" />}
    </div>
  );
});

interface TaskRowActionsProps {
  readonly task: TaskRecord;
  readonly handlers: TaskRowHandlers;
  readonly selectionMode: boolean;
  readonly onStartRename: (id: string) => void;
}

function TaskRowActions({ task, handlers, selectionMode, onStartRename }: TaskRowActionsProps) {
  const { t } = useTranslation();
  const live = !task.isDeleted;
  const activeTask = live && !task.isDone;
  const run = (action: () => void) => (event: MouseEvent) => {
    stop(event);
    action();
  };
  return (
    <div className="taskRowActions" data-task-actions="">
      {activeTask && handlers.togglePin !== undefined && (
        <RowIconButton
          label={t(task.isPinned ? 'actions.unpin' : 'actions.pin')}
          glyph={GLYPHS.pin}
          filled={task.isPinned}
          onClick={run(() => handlers.togglePin?.(task))}
          testId="task-pin"
        />
      )}
      {live && !selectionMode && (
        <RowIconButton label={t('actions.rename')} glyph={GLYPHS.edit} onClick={run(() => onStartRename(task.id))} testId="task-rename" />
      )}
      {live && task.noteId === null && handlers.attach !== undefined && (
        <RowIconButton
          label={t('tasks.attachToNote')}
          glyph={GLYPHS.attach}
          onClick={(event) => {
            stop(event);
            const box = event.currentTarget.getBoundingClientRect();
            handlers.attach?.(task, { x: box.left, y: box.bottom });
          }}
          testId="task-attach"
        />
      )}
      {live && handlers.delete !== undefined && (
        <RowIconButton
          label={t(task.isDone ? 'tasks.clearDone' : 'tasks.deleteTask')}
          glyph={GLYPHS.delete}
          onClick={run(() => handlers.delete?.(task))}
          testId="task-delete"
        />
      )}
      {!live && handlers.restore !== undefined && (
        <RowIconButton
          label={t('actions.restore')}
          glyph={GLYPHS.restore}
          onClick={run(() => handlers.restore?.(task))}
          testId="task-restore"
        />
      )}
      {!live && handlers.deleteForever !== undefined && (
        <RowIconButton
          label={t('actions.deleteForever')}
          glyph={GLYPHS.deleteForever}
          color="red"
          onClick={run(() => handlers.deleteForever?.(task))}
          testId="task-delete-forever"
        />
      )}
    </div>
  );
}
