import { Button } from '@mantine/core';
import { forwardRef, useEffect, useImperativeHandle, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { isAndroid } from '../../platform/runtime';
import { Icon } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';
import type { TaskCreateField as TaskCreateFieldSpec } from './types';

export interface TaskCreateFieldHandle {
  focus(): void;
}

/**
 * "Add a task…": Enter creates a task from the trimmed text and clears the field; the Add button
 * shows while the text is not blank. Each new focus request focuses the field.
 */
export const TaskCreateField = forwardRef<TaskCreateFieldHandle, TaskCreateFieldSpec>(function TaskCreateField(
  { onCreate, focusRequest },
  ref,
) {
  const { t } = useTranslation();
  const [text, setText] = useState('');
  const inputRef = useRef<HTMLInputElement | null>(null);
  // Android keyboards may send no usable key-down for Enter: the key-up submits then.
  const keyDownSubmitted = useRef(false);
  useImperativeHandle(ref, () => ({ focus: () => inputRef.current?.focus() }), []);

  useEffect(() => {
    if (focusRequest !== undefined && focusRequest > 0) inputRef.current?.focus();
  }, [focusRequest]);

  const submit = () => {
    const trimmed = text.trim();
    if (trimmed === '') return;
    setText('');
    onCreate(trimmed).catch(() => setText((current) => (current === '' ? trimmed : current)));
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter') return;
    keyDownSubmitted.current = false;
    if (event.nativeEvent.isComposing) return;
    event.preventDefault();
    keyDownSubmitted.current = true;
    submit();
  };
  const onKeyUp = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter' || !isAndroid()) return;
    if (!keyDownSubmitted.current) submit();
    keyDownSubmitted.current = false;
  };

  return (
    <div className="taskCreateField" data-task-create="">
      <span className="taskCreateGlyph" aria-hidden="true">
        <Icon codePoint={GLYPHS.add} size="md" />
      </span>
      <input
        ref={inputRef}
        className="taskCreateInput"
        data-task-create-input=""
        value={text}
        placeholder={t('tasks.createPlaceholder')}
        aria-label={t('tasks.createPlaceholder')}
        onChange={(event) => setText(event.currentTarget.value)}
        onKeyDown={onKeyDown}
        onKeyUp={onKeyUp}
      />
      {text.trim() !== '' && (
        <Button size="xs" variant="light" onClick={submit} data-task-create-submit="">
          {t('tasks.createSubmit')}
        </Button>
      )}
    </div>
  );
});
