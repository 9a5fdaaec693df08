import { useCallback, useRef, useState, type RefObject } from 'react';
import { nextZ, type Annotation, type AnnotationInput } from '../../domain/drawings/annotations';
import {
  addedEntry,
  commitTextField,
  newTextStyle,
  textEntry,
  type EditsSource,
  type TextEditorState,
} from '../../domain/annotation-canvas';
import type { AnnotationCanvasProps } from './AnnotationCanvasProps';

export interface TextEditing {
  readonly field: TextEditorState | null;
  /** A click with the text tool at this drawing point: commit the open field, open a new one. */
  readonly openNew: (x: number, y: number) => void;
  /** Edit an existing text annotation in place. */
  readonly openExisting: (annotation: Annotation) => void;
  readonly change: (value: string) => void;
  readonly commit: () => void;
  readonly cancel: () => void;
}

/** The open text field: at most one, committed once (a blur after Enter changes nothing more). */
export function useTextEditing(props: RefObject<AnnotationCanvasProps>, scale: RefObject<number>, edits: EditsSource): TextEditing {
  const [field, setField] = useState<TextEditorState | null>(null);
  const open = useRef<TextEditorState | null>(null);

  const show = useCallback((next: TextEditorState | null) => {
    open.current = next;
    setField(next);
  }, []);

  const commit = useCallback(() => {
    const current = open.current;
    if (current === null) return;
    show(null);
    const host = props.current;
    const stored = host.annotations.find((a) => a.id === current.id);
    const result = commitTextField(current, stored?.text ?? null);
    if (result.kind === 'add') {
      const input: AnnotationInput = {
        type: 'text',
        geometry: { kind: 'text', x: result.x, y: result.y },
        style: result.style,
        text: result.text,
        z: nextZ(host.annotations),
      };
      host.onAddAnnotation(result.id, input);
      host.pushUndo(addedEntry(edits, result.id, input));
    } else if (result.kind === 'update') {
      host.onUpdateAnnotation(result.id, { text: result.text });
      host.pushUndo(textEntry(edits, result.id, result.oldText, result.text));
    }
  }, [props, edits, show]);

  const openNew = useCallback(
    (x: number, y: number) => {
      commit();
      const { pendingStyle, activeSizePreset } = props.current;
      show({ id: crypto.randomUUID(), isNew: true, x, y, value: '', style: newTextStyle(pendingStyle, activeSizePreset, scale.current) });
    },
    [props, scale, commit, show],
  );

  const openExisting = useCallback(
    (annotation: Annotation) => {
      if (annotation.geometry.kind !== 'text') return;
      commit();
      show({
        id: annotation.id,
        isNew: false,
        x: annotation.geometry.x,
        y: annotation.geometry.y,
        value: annotation.text ?? '',
        style: annotation.style,
      });
    },
    [commit, show],
  );

  const change = useCallback(
    (value: string) => {
      if (open.current !== null) show({ ...open.current, value });
    },
    [show],
  );

  const cancel = useCallback(() => show(null), [show]);

  return { field, openNew, openExisting, change, commit, cancel };
}
