import { Menu } from '@mantine/core';
import { Fragment, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { actionEntries, bulkActionsFor, faceOf, menuActionsFor, type MenuAction } from '../../domain/selection';
import { Icon } from '../../platform/theme';
import type { TaskRecord } from '../../stores/tasks-store';
import { GLYPHS } from '../kit/icons';
import { RowContextMenu } from '../menus';
import { ACTION_GLYPHS } from '../kit/actionGlyphs';
import { taskItemState } from './taskItemState';
import { useNoteActionContext } from '../kit/useNoteActionContext';
import { useTaskActionHandlers, type TaskHandlerOptions } from './useTaskActionHandlers';

const DONE_GLYPH = 0xe86c;

/** The glyph of a task action: the done state shows a check, reopening an empty circle. */
export function taskActionGlyph(action: MenuAction, done: boolean): number {
  if (action === 'archive') return done ? 0xe836 : DONE_GLYPH;
  return action === 'rename' ? GLYPHS.edit : ACTION_GLYPHS[action];
}

export interface TaskContextMenuProps extends TaskHandlerOptions {
  /** The pressed task, or the whole selection it belongs to. */
  readonly tasks: readonly TaskRecord[];
  readonly x: number;
  readonly y: number;
  readonly onClose: () => void;
}

/** The context menu of one task or of a selection: the actions that apply, grouped, destructive ones in red. */
export function TaskContextMenu({ tasks, x, y, onClose, ...options }: TaskContextMenuProps) {
  const { t } = useTranslation();
  const single = tasks.length === 1 ? tasks[0]! : null;
  const manual = single !== null && options.pinnedOrder != null && options.pinnedOrder.includes(single.id);
  const context = useNoteActionContext(manual);
  const buildHandlers = useTaskActionHandlers(options);
  const entries = useMemo(() => {
    const states = tasks.map(taskItemState);
    const face = faceOf(states);
    const actions = single !== null ? menuActionsFor('task', 'menu', states[0]!, context) : bulkActionsFor('task', 'menu', states, context);
    return actionEntries('task', actions, face, buildHandlers(tasks, face));
  }, [tasks, single, context, buildHandlers]);

  if (tasks.length === 0) return null;
  return (
    <RowContextMenu x={x} y={y} onClose={onClose} rowContextMenuMarker>
      {entries.map((entry) => (
        <Fragment key={entry.id}>
          {entry.dividerBefore && <Menu.Divider />}
          <Menu.Item
            color={entry.presentation.destructive ? 'red' : undefined}
            disabled={entry.handler.disabled === true}
            leftSection={
              <Icon codePoint={taskActionGlyph(entry.id, single?.isDone ?? false)} size="md" filled={entry.presentation.filled} />
            }
            data-row-menu-item={entry.id}
            onClick={(event) => {
              entry.handler.run(event);
              onClose();
            }}
          >
            {t(entry.presentation.labelKey)}
          </Menu.Item>
        </Fragment>
      ))}
    </RowContextMenu>
  );
}
