import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import type { TaskRecord } from '../../stores/tasks-store';
import { useTaskRenameField, type TaskRenameFieldOptions } from './useTaskRenameField';

export interface TaskRenameInputProps extends TaskRenameFieldOptions {
  readonly task: TaskRecord;
}

/** The focused text field of a task being renamed. */
export function TaskRenameInput({ task, onEnd, onBackspaceEmpty }: TaskRenameInputProps) {
  const { t } = useTranslation();
  const field = useTaskRenameField(task, { onEnd, onBackspaceEmpty });
  const inputRef = useRef<HTMLInputElement | null>(null);
  useEffect(() => {
    inputRef.current?.focus();
    inputRef.current?.select();
  }, []);
  return (
    <input
      ref={inputRef}
      className="taskRenameInput"
      data-task-rename=""
      value={field.draft}
      placeholder={t('tasks.namePlaceholder')}
      aria-label={t('tasks.namePlaceholder')}
      onChange={field.onChange}
      onKeyDown={field.onKeyDown}
      onBlur={field.onBlur}
      onClick={(event) => event.stopPropagation()}
      onMouseDown={(event) => event.stopPropagation()}
    />
  );
}
