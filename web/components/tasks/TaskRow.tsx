import { UnstyledButton } from '@mantine/core';
import { memo, useState, type CSSProperties, type FocusEvent, type KeyboardEvent, type MouseEvent } from 'react';
import type { TFunction } from 'i18next';
import { Icon, tooltipProps } from '../../platform/theme';
import type { TaskPendingKind, TaskRecord } from '../../stores/tasks-store';
import { GLYPHS } from '../kit/icons';
import { touchMenuProps } from '../menus';
import type { DragBindings } from '../list-place/dragBindings';
import type { TaskListSelection, TaskRowHandlers } from './types';
import { RowIconButton } from './RowIconButton';
import { TaskRenameInput } from './TaskRenameInput';
import type { RenameEnd } from './useTaskRenameField';

interface TaskTag {
  readonly id: string;
  readonly name: string;
}

export interface TaskRowProps {
  readonly task: TaskRecord;
  /** The list's translation function: rows come and go by the hundred, none follows the language on its own. */
  readonly t: TFunction;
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

function taskRowClassName(task: TaskRecord, state: { selected: boolean; active: boolean; pending: boolean; last: boolean }): string {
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

/** Without a hovering pointer the actions stay shown, so every row builds them. */
const NO_HOVER = typeof window !== 'undefined' && typeof window.matchMedia === 'function' && window.matchMedia('(hover: none)').matches;

/** The action buttons a row offers, in their order. */
type RowAction = 'pin' | 'rename' | 'attach' | 'delete' | 'restore' | 'deleteForever';

function rowActions(task: TaskRecord, handlers: TaskRowHandlers, selectionMode: boolean): readonly RowAction[] {
  const live = !task.isDeleted;
  const actions: RowAction[] = [];
  if (live && !task.isDone && handlers.togglePin !== undefined) actions.push('pin');
  if (live && !selectionMode) actions.push('rename');
  if (live && task.noteId === null && handlers.attach !== undefined) actions.push('attach');
  if (live && handlers.delete !== undefined) actions.push('delete');
  if (!live && handlers.restore !== undefined) actions.push('restore');
  if (!live && handlers.deleteForever !== undefined) actions.push('deleteForever');
  return actions;
}

/** Keeps a click on a button of the row from reaching the row (selection). */
const stop = (event: MouseEvent | KeyboardEvent) => event.stopPropagation();

/**
 * One task: the done indicator, the text (or its rename field), the pin marker, tags, the attached
 * note, and the actions shown on hover or focus.
 */
export const TaskRow = memo(function TaskRow({
  task,
  t,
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
  const live = !task.isDeleted;
  const selectionMode = selection?.selectionMode === true;
  const selected = selection?.selectedIds.has(task.id) === true;
  // A pending done shows the task as it will be; the row looks pending until the commit.
  const shownDone = pendingKind === 'done' ? !task.isDone : task.isDone;
  const className = taskRowClassName(task, { selected, active, pending: pendingKind !== undefined, last: isLast });
  const doneLabel = t(shownDone ? 'tasks.markNotDone' : 'tasks.markDone');

  // The action buttons are built while the pointer is over the row or the focus is in it (they show
  // only then): a long list scrolls past rows by the hundred, each one a handful of nodes lighter.
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);
  const onBlur = (event: FocusEvent<HTMLDivElement>) => {
    if (!(event.relatedTarget instanceof Node && event.currentTarget.contains(event.relatedTarget))) setFocused(false);
  };
  const actions = renaming ? null : rowActions(task, handlers, selectionMode);
  const buildActions = NO_HOVER || hovered || focused || active;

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
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      onFocus={() => setFocused(true)}
      onBlur={onBlur}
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
        {...tooltipProps(doneLabel)}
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
      {actions !== null &&
        (buildActions ? (
          <TaskRowActions task={task} t={t} actions={actions} handlers={handlers} onStartRename={onStartRename} />
        ) : (
          <ActionsPlaceholder count={actions.length} />
        ))}
      {pendingKind !== undefined && <span className="taskPendingOverlay" data-pending={pendingKind} aria-hidden="true" />}
    </div>
  );
});

/** Holds the room of the actions until they are built, so that the text never shifts on hover. */
function ActionsPlaceholder({ count }: { readonly count: number }) {
  return <div className="taskRowActions" data-task-actions="" style={{ '--task-row-actions': count } as CSSProperties} />;
}

interface TaskRowActionsProps {
  readonly task: TaskRecord;
  readonly t: TFunction;
  readonly actions: readonly RowAction[];
  readonly handlers: TaskRowHandlers;
  readonly onStartRename: (id: string) => void;
}

function TaskRowActions({ task, t, actions, handlers, onStartRename }: TaskRowActionsProps) {
  const run = (action: () => void) => (event: MouseEvent) => {
    stop(event);
    action();
  };
  const button = (action: RowAction) => {
    switch (action) {
      case 'pin':
        return (
          <RowIconButton
            key={action}
            label={t(task.isPinned ? 'actions.unpin' : 'actions.pin')}
            glyph={GLYPHS.pin}
            filled={task.isPinned}
            onClick={run(() => handlers.togglePin?.(task))}
            testId="task-pin"
          />
        );
      case 'rename':
        return (
          <RowIconButton
            key={action}
            label={t('actions.rename')}
            glyph={GLYPHS.edit}
            onClick={run(() => onStartRename(task.id))}
            testId="task-rename"
          />
        );
      case 'attach':
        return (
          <RowIconButton
            key={action}
            label={t('tasks.attachToNote')}
            glyph={GLYPHS.attach}
            onClick={(event) => {
              stop(event);
              const box = event.currentTarget.getBoundingClientRect();
              handlers.attach?.(task, { x: box.left, y: box.bottom });
            }}
            testId="task-attach"
          />
        );
      case 'delete':
        return (
          <RowIconButton
            key={action}
            label={t(task.isDone ? 'tasks.clearDone' : 'tasks.deleteTask')}
            glyph={GLYPHS.delete}
            onClick={run(() => handlers.delete?.(task))}
            testId="task-delete"
          />
        );
      case 'restore':
        return (
          <RowIconButton
            key={action}
            label={t('actions.restore')}
            glyph={GLYPHS.restore}
            onClick={run(() => handlers.restore?.(task))}
            testId="task-restore"
          />
        );
      case 'deleteForever':
        return (
          <RowIconButton
            key={action}
            label={t('actions.deleteForever')}
            glyph={GLYPHS.deleteForever}
            color="red"
            onClick={run(() => handlers.deleteForever?.(task))}
            testId="task-delete-forever"
          />
        );
    }
  };
  return (
    <div className="taskRowActions" data-task-actions="" style={{ '--task-row-actions': actions.length } as CSSProperties}>
      {actions.map(button)}
    </div>
  );
}
