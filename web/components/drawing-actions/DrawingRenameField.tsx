import { TextInput } from '@mantine/core';
import { useEffect, useRef, useState, type SyntheticEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { reportDrawingFailureFor } from '../../feature/drawing-actions';
import { useDrawingsStore, useDrawingsStoreApi } from '../../stores/drawings-store';

export interface DrawingRenameFieldProps {
  readonly drawingId: string;
  /** The title to start from; the stored title when absent. */
  readonly initialTitle?: string | null;
  readonly size?: 'small' | 'regular';
  readonly selectOnFocus?: boolean;
  /** Receives the trimmed text; without it the field renames the drawing itself. */
  readonly onCommit?: (id: string, text: string) => void;
  readonly onCancel?: () => void;
  /** After the commit or the cancel. */
  readonly onDone?: () => void;
}

const stop = (event: SyntheticEvent) => event.stopPropagation();

/**
 * Renaming a drawing in place: Enter or leaving the field commits, Escape cancels, and only the
 * first of them counts. Pointer, click and menu events stay in the field, keys stay off the page.
 */
export function DrawingRenameField({
  drawingId,
  initialTitle,
  size = 'regular',
  selectOnFocus = false,
  onCommit,
  onCancel,
  onDone,
}: DrawingRenameFieldProps) {
  const { t } = useTranslation();
  const store = useDrawingsStoreApi();
  const storedTitle = useDrawingsStore((s) => s.drawingsById.get(drawingId)?.title ?? '');
  const [value, setValue] = useState(() => initialTitle ?? storedTitle);
  const settled = useRef(false);
  const input = useRef<HTMLInputElement | null>(null);

  useEffect(() => {
    const node = input.current;
    if (node === null) return;
    node.focus();
    if (selectOnFocus) node.select();
  }, [selectOnFocus]);

  const commit = () => {
    if (settled.current) return;
    settled.current = true;
    const text = value.trim();
    if (onCommit) onCommit(drawingId, text);
    else store.renameDrawing(drawingId, text).catch((error: unknown) => reportDrawingFailureFor(t, 'rename', error));
    onDone?.();
  };
  const cancel = () => {
    if (settled.current) return;
    settled.current = true;
    onCancel?.();
    onDone?.();
  };

  return (
    <TextInput
      ref={input}
      size={size === 'small' ? 'xs' : 'sm'}
      value={value}
      aria-label={t('drawings.renameLabel')}
      data-drawing-rename={drawingId}
      onChange={(event) => setValue(event.currentTarget.value)}
      onBlur={commit}
      onKeyDown={(event) => {
        event.stopPropagation();
        if (event.key === 'Enter') {
          event.preventDefault();
          commit();
        } else if (event.key === 'Escape') {
          event.preventDefault();
          cancel();
        }
      }}
      onKeyUp={stop}
      onPointerDown={stop}
      onMouseDown={stop}
      onClick={stop}
      onDoubleClick={stop}
      onContextMenu={stop}
    />
  );
}
