// The canvas's edits applied to the panel's draft, and the style controls: with an annotation
// selected a style patch changes it as one undo step; with nothing selected it changes the style
// new annotations start from.

import { useCallback, useMemo, useState } from 'react';
import { mergeStyle } from '../../domain/capture-overlay';
import type { AnnotationChange, DrawingTool } from '../../domain/annotation-canvas';
import {
  addDraftAnnotation,
  removeDraftAnnotation,
  updateDraftAnnotation,
  type AnnotationStyle,
  type DrawingDraft,
  type InkToken,
  type SizePreset,
} from '../../domain/drawings';
import type { AnnotationInput } from '../../domain/drawings/annotations';
import type { UndoStackHandle } from '../annotation';
import type { EditorDraftHandle } from './useEditorDraft';

const pendingStyleFor = (ink: InkToken): AnnotationStyle => ({ colorToken: ink, strokeWidth: 4, halo: true });

export interface PanelEdits {
  readonly tool: DrawingTool;
  readonly setTool: (tool: DrawingTool) => void;
  readonly selectedId: string | null;
  readonly setSelectedId: (id: string | null) => void;
  readonly pendingStyle: AnnotationStyle;
  readonly resetPendingStyle: (ink: InkToken) => void;
  readonly sizePreset: SizePreset;
  readonly setSizePreset: (preset: SizePreset) => void;
  readonly currentStyle: AnnotationStyle;
  readonly textMode: boolean;
  readonly onStylePatch: (patch: Partial<AnnotationStyle>) => void;
  readonly onAdd: (id: string, input: AnnotationInput) => void;
  readonly onUpdate: (id: string, change: AnnotationChange) => void;
  readonly onRemove: (id: string) => void;
  readonly deselect: (ids: ReadonlySet<string>) => void;
}

export function usePanelEdits(editor: EditorDraftHandle, draft: DrawingDraft | null, undoStack: UndoStackHandle): PanelEdits {
  const [tool, setToolState] = useState<DrawingTool>('select');
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [pendingStyle, setPendingStyle] = useState<AnnotationStyle>(() => pendingStyleFor('ink-dark'));
  const [sizePreset, setSizePreset] = useState<SizePreset>('M');

  const setTool = useCallback((next: DrawingTool) => {
    setToolState(next);
    if (next !== 'select') setSelectedId(null);
  }, []);
  const resetPendingStyle = useCallback((ink: InkToken) => setPendingStyle(pendingStyleFor(ink)), []);

  const onAdd = useCallback((id: string, input: AnnotationInput) => editor.update((d) => addDraftAnnotation(d, id, input)), [editor]);
  const onUpdate = useCallback(
    (id: string, change: AnnotationChange) => editor.update((d) => updateDraftAnnotation(d, id, change)),
    [editor],
  );
  const onRemove = useCallback(
    (id: string) => {
      editor.update((d) => removeDraftAnnotation(d, id));
      setSelectedId((selected) => (selected === id ? null : selected));
    },
    [editor],
  );
  const deselect = useCallback(
    (ids: ReadonlySet<string>) => setSelectedId((selected) => (selected !== null && ids.has(selected) ? null : selected)),
    [],
  );

  const selected = draft?.annotations.find((a) => a.id === selectedId) ?? null;
  const currentStyle = selected?.style ?? pendingStyle;
  const textMode = tool === 'text' || selected?.type === 'text';

  const onStylePatch = useCallback(
    (patch: Partial<AnnotationStyle>) => {
      const target = selectedId === null ? null : (editor.currentDraft()?.annotations.find((a) => a.id === selectedId) ?? null);
      if (target === null) {
        setPendingStyle((style) => mergeStyle(style, patch));
        return;
      }
      const { id, style: before } = target;
      const after = mergeStyle(before, patch);
      editor.update((d) => updateDraftAnnotation(d, id, { style: after }));
      undoStack.push({
        undo: () => editor.update((d) => updateDraftAnnotation(d, id, { style: before })),
        redo: () => editor.update((d) => updateDraftAnnotation(d, id, { style: after })),
      });
    },
    [editor, selectedId, undoStack],
  );

  return useMemo(
    () => ({
      tool,
      setTool,
      selectedId,
      setSelectedId,
      pendingStyle,
      resetPendingStyle,
      sizePreset,
      setSizePreset,
      currentStyle,
      textMode,
      onStylePatch,
      onAdd,
      onUpdate,
      onRemove,
      deselect,
    }),
    [
      tool,
      setTool,
      selectedId,
      pendingStyle,
      resetPendingStyle,
      sizePreset,
      currentStyle,
      textMode,
      onStylePatch,
      onAdd,
      onUpdate,
      onRemove,
      deselect,
    ],
  );
}
