import { Checkbox, Progress } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import type { NoteTask } from '../meta/noteSideServices';

export interface TasksPaneProps {
  readonly tasks: readonly NoteTask[];
  readonly readOnly: boolean;
  readonly onToggle: (taskId: string) => void;
}

/** Percent of done tasks, rounded; 0 without tasks. */
export function taskProgress(tasks: readonly NoteTask[]): number {
  if (tasks.length === 0) return 0;
  return Math.round((100 * tasks.filter((task) => task.isDone).length) / tasks.length);
}

/** The note's tasks with their progress. */
export function TasksPane({ tasks, readOnly, onToggle }: TasksPaneProps) {
  const { t } = useTranslation();
  const progress = taskProgress(tasks);
  return (
    <div className="linkPane" data-link-pane="tasks">
      <Progress value={progress} size="sm" aria-label={t('editor.tasks')} data-progress={progress} />
      <ul className="tasksPaneList">
        {tasks.map((task) => (
          <li key={task.id}>
            <Checkbox
              size="xs"
              checked={task.isDone}
              disabled={readOnly}
              label={task.text}
              aria-label={task.isDone ? t('tasks.markNotDone') : t('tasks.markDone')}
              onChange={() => onToggle(task.id)}
            />
          </li>
        ))}
      </ul>
    </div>
  );
}
