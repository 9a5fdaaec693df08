// The rename field of a task row and the rename protocol of the tasks store: the edit begins when
// the field shows, each change is queued (saved 600 ms after the last one without a refresh),
// Enter and leaving the field save what waits, Escape drops it. A field emptied and then left by
// Enter or Backspace never writes a blank text: the task keeps its previous text.

import { useCallback, useEffect, useRef, useState, type ChangeEvent, type KeyboardEvent } from 'react';
import { useTasksStoreApi, type TaskRecord } from '../../stores/tasks-store';
import { restoreTextBeforeRename } from './blankRename';

export type RenameEnd = 'enter' | 'escape' | 'blur';

export interface TaskRenameFieldOptions {
  readonly onEnd: (how: RenameEnd) => void;
  /** Backspace in the empty field; `restored` settles once the previous text is back. */
  readonly onBackspaceEmpty: (restored: Promise<void>) => void;
}

const logFailure = (err: unknown) => console.error('[tasks] failed to save the task text', err);

export function useTaskRenameField(task: TaskRecord, { onEnd, onBackspaceEmpty }: TaskRenameFieldOptions) {
  const store = useTasksStoreApi();
  const id = task.id;
  const [draft, setDraft] = useState(task.text);
  const original = useRef(task.text);
  const draftRef = useRef(task.text);
  const typed = useRef(false);
  const ended = useRef(false);

  /** Saves what waits, or keeps the previous text when the field is blank. */
  const commit = useCallback(() => {
    const done =
      draftRef.current.trim() === '' ? restoreTextBeforeRename(store, id, original.current, typed.current) : store.flushTaskText(id);
    done.catch(logFailure);
  }, [store, id]);

  useEffect(() => {
    // Set up again after a cleanup (development mode mounts twice): the edit goes on.
    ended.current = false;
    store.beginTaskTextEdit(id);
    return () => {
      // The field went away without Enter, Escape or a blur (its list or panel was hidden).
      if (ended.current) return;
      ended.current = true;
      commit();
    };
  }, [store, id, commit]);

  const end = (how: RenameEnd, run: () => void) => {
    if (ended.current) return;
    ended.current = true;
    run();
    onEnd(how);
  };

  const onChange = (event: ChangeEvent<HTMLInputElement>) => {
    const text = event.currentTarget.value;
    draftRef.current = text;
    setDraft(text);
    if (text.trim() !== '') typed.current = true;
    store.queueTaskText(id, text);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (event.key === 'Enter') {
      event.preventDefault();
      event.stopPropagation();
      end('enter', commit);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      end('escape', () => {
        store.discardTaskText(id).catch(() => {});
      });
    } else if (event.key === 'Backspace' && draftRef.current === '') {
      event.preventDefault();
      event.stopPropagation();
      if (ended.current) return;
      ended.current = true;
      onBackspaceEmpty(restoreTextBeforeRename(store, id, original.current, typed.current));
    }
  };

  const onBlur = () => end('blur', commit);

  return { draft, onChange, onKeyDown, onBlur };
}
