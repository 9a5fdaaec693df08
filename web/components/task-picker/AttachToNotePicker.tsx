import { Paper, Portal, TextInput, UnstyledButton } from '@mantine/core';
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useNotesStore, useNotesStoreApi } from '../../stores/notes-store';
import { PICKER_HEIGHT, PICKER_WIDTH, pickerPlacement, type PickerPoint } from './pickerPlacement';
import { firstSelectable, pickerItems, stepSelectable } from './pickerItems';
import './taskPicker.css';

/** The note the user chose, or a note to create from the typed text. */
export type AttachPick = { readonly kind: 'existing'; readonly noteId: string } | { readonly kind: 'create'; readonly query: string };

export interface AttachPickerTarget {
  /** The pointer, or the point under the button that opened the picker. */
  readonly at: PickerPoint;
  /** Attaching from this note: it is listed but cannot be picked. */
  readonly currentNoteId?: string | null;
}

export interface AttachToNotePickerProps {
  /** Null: the picker is closed. */
  readonly target: AttachPickerTarget | null;
  readonly onPick: (pick: AttachPick) => void;
  readonly onClose: () => void;
}

/** A small popup that finds a note by its title to attach tasks to, or creates one from the query. */
export function AttachToNotePicker({ target, onPick, onClose }: AttachToNotePickerProps) {
  if (target === null) return null;
  return <PickerPopup target={target} onPick={onPick} onClose={onClose} />;
}

function PickerPopup({ target, onPick, onClose }: { target: AttachPickerTarget; onPick: (pick: AttachPick) => void; onClose: () => void }) {
  const { t } = useTranslation();
  const store = useNotesStoreApi();
  useEffect(() => {
    store.acquireNoteTitles();
    return () => store.releaseNoteTitles();
  }, [store]);
  const titles = useNotesStore((s) => s.noteTitles);
  const [query, setQuery] = useState('');
  const items = useMemo(() => pickerItems(titles, query, target.currentNoteId ?? null), [titles, query, target.currentNoteId]);
  const [active, setActive] = useState(-1);
  useEffect(() => setActive(firstSelectable(items)), [items]);

  const input = useRef<HTMLInputElement | null>(null);
  useEffect(() => {
    const frame = requestAnimationFrame(() => input.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, []);

  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;
  useEffect(() => {
    const onDown = (event: PointerEvent) => {
      if (event.target instanceof Element && event.target.closest('[data-attach-picker]') !== null) return;
      onCloseRef.current();
    };
    window.addEventListener('pointerdown', onDown, true);
    return () => window.removeEventListener('pointerdown', onDown, true);
  }, []);

  const blank = query.trim() === '';
  const create = () => {
    if (!blank) onPick({ kind: 'create', query: query.trim() });
  };
  const pickAt = (index: number) => {
    const item = items[index];
    if (item !== undefined && !item.isCurrent) onPick({ kind: 'existing', noteId: item.id });
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      onClose();
    } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      setActive((from) => (from < 0 ? firstSelectable(items) : stepSelectable(items, from, event.key === 'ArrowDown' ? 1 : -1)));
    } else if (event.key === 'Enter' && !event.nativeEvent.isComposing) {
      event.preventDefault();
      if (items.length === 0) create();
      else pickAt(active);
    }
  };

  const viewport = { width: window.innerWidth, height: window.innerHeight };
  const { left, top } = pickerPlacement(target.at, viewport);
  return (
    <Portal>
      <Paper
        className="attachPicker"
        shadow="md"
        withBorder
        p="xs"
        role="dialog"
        aria-label={t('tasks.attachToNote')}
        data-attach-picker=""
        style={{ left, top, width: PICKER_WIDTH, maxHeight: PICKER_HEIGHT }}
      >
        <TextInput
          ref={input}
          size="xs"
          value={query}
          placeholder={t('tasks.attachSearchPlaceholder')}
          aria-label={t('tasks.attachSearchPlaceholder')}
          onChange={(event) => setQuery(event.currentTarget.value)}
          onKeyDown={onKeyDown}
          data-attach-picker-search=""
        />
        <div className="attachPickerList" role="listbox" aria-label={t('tasks.attachToNote')}>
          {items.length === 0 ? (
            <UnstyledButton className="attachPickerItem" disabled={blank} onClick={create} data-attach-picker-create="">
              {t('tasks.createNoteWithQuery', { query: query.trim() })}
            </UnstyledButton>
          ) : (
            items.map((item, index) => (
              <UnstyledButton
                key={item.id}
                role="option"
                aria-selected={index === active}
                className="attachPickerItem"
                disabled={item.isCurrent}
                data-active={index === active || undefined}
                data-attach-note-id={item.id}
                onMouseEnter={() => {
                  if (!item.isCurrent) setActive(index);
                }}
                onClick={() => pickAt(index)}
              >
                <span className="attachPickerTitle">{item.title ?? t('editor.untitled')}</span>
                {item.isCurrent && <span className="attachPickerMarker">{t('tasks.currentNoteMarker')}</span>}
              </UnstyledButton>
            ))
          )}
        </div>
      </Paper>
    </Portal>
  );
}
