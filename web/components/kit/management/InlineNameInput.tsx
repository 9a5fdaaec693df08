import { TextInput } from '@mantine/core';
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';

export interface InlineNameInputProps {
  /** The stored name; the field follows it whenever it changes. */
  readonly value: string;
  /** Placeholder and accessible name. */
  readonly label: string;
  /** Enter or leaving the field: the text as typed. */
  readonly onCommit: (text: string) => void;
  /** Escape: the old name stays. */
  readonly onCancel: () => void;
}

/** A row's name while it is renamed: focused at once; its key presses stay inside. */
export function InlineNameInput({ value, label, onCommit, onCancel }: InlineNameInputProps) {
  const [text, setText] = useState(value);
  const done = useRef(false);
  const ref = useRef<HTMLInputElement | null>(null);
  useEffect(() => setText(value), [value]);
  useEffect(() => {
    ref.current?.focus();
    ref.current?.select();
  }, []);
  const finish = (commit: boolean) => {
    if (done.current) return;
    done.current = true;
    if (commit) onCommit(text);
    else onCancel();
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    event.stopPropagation();
    if (event.key === 'Enter') {
      event.preventDefault();
      finish(true);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      finish(false);
    }
  };
  return (
    <TextInput
      ref={ref}
      className="manageRowInput"
      size="xs"
      value={text}
      placeholder={label}
      aria-label={label}
      onChange={(event) => setText(event.currentTarget.value)}
      onKeyDown={onKeyDown}
      onBlur={() => finish(true)}
      onClick={(event) => event.stopPropagation()}
      onPointerDown={(event) => event.stopPropagation()}
    />
  );
}
