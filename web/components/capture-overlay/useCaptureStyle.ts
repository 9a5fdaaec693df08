// The style controls of the capture toolbar: the pending style of new annotations, the size
// preset, and the style patches of the swatches, the presets and the halo. With an annotation
// selected a patch changes its style (undoable); without, the pending style (not undoable).

import { useCallback, useState, type RefObject } from 'react';
import { INITIAL_PENDING_STYLE, haloPatch, mergeStyle, sizePresetPatch, swatchPatch } from '../../domain/capture-overlay';
import type { DrawingTool } from '../../domain/annotation-canvas';
import type { ColorKey } from '../../domain/colors';
import { updateDraftAnnotation, type AnnotationStyle, type InkToken, type SizePreset } from '../../domain/drawings';
import type { UndoStackHandle } from '../annotation';
import type { CaptureDraftHandle } from './useCaptureDraft';

export interface CaptureStyleOptions {
  readonly drafts: CaptureDraftHandle;
  readonly selectedId: string | null;
  readonly tool: DrawingTool;
  readonly undoStack: UndoStackHandle;
  /** The canvas's SVG element: the preset sizes follow its scale. */
  readonly canvasElement: RefObject<SVGSVGElement | null>;
  /** The live region's width in frame pixels, or null before one is accepted. */
  readonly regionWidth: number | null;
  readonly defaultInk: InkToken;
}

export interface CaptureStyle {
  readonly pendingStyle: AnnotationStyle;
  readonly setPendingStyle: (style: AnnotationStyle) => void;
  readonly sizePreset: SizePreset;
  /** The selected annotation's style, else the pending style. */
  readonly effectiveStyle: AnnotationStyle;
  /** The presets set the font size: the text tool is chosen or a text annotation selected. */
  readonly textMode: boolean;
  readonly onSwatch: (key: ColorKey) => void;
  readonly onSizePreset: (preset: SizePreset) => void;
  readonly onToggleHalo: () => void;
}

export function useCaptureStyle({
  drafts,
  selectedId,
  tool,
  undoStack,
  canvasElement,
  regionWidth,
  defaultInk,
}: CaptureStyleOptions): CaptureStyle {
  const [pendingStyle, setPendingStyle] = useState<AnnotationStyle>(INITIAL_PENDING_STYLE);
  const [sizePreset, setSizePreset] = useState<SizePreset>('M');
  const selected = drafts.draft?.annotations.find((a) => a.id === selectedId) ?? null;
  const effectiveStyle = selected?.style ?? pendingStyle;
  const textMode = tool === 'text' || selected?.type === 'text';

  const applyStyle = useCallback(
    (patch: Partial<AnnotationStyle>) => {
      const target = selectedId === null ? null : (drafts.current()?.annotations.find((a) => a.id === selectedId) ?? null);
      if (target === null) {
        setPendingStyle((style) => mergeStyle(style, patch));
        return;
      }
      const { id, style: before } = target;
      const after = mergeStyle(before, patch);
      drafts.update((d) => updateDraftAnnotation(d, id, { style: after }));
      undoStack.push({
        undo: () => drafts.update((d) => updateDraftAnnotation(d, id, { style: before })),
        redo: () => drafts.update((d) => updateDraftAnnotation(d, id, { style: after })),
      });
    },
    [drafts, selectedId, undoStack],
  );

  const onSizePreset = (preset: SizePreset) => {
    setSizePreset(preset);
    const cssWidth = canvasElement.current?.getBoundingClientRect().width ?? 0;
    const scale = regionWidth !== null && cssWidth > 0 ? regionWidth / cssWidth : 1;
    applyStyle(sizePresetPatch(preset, textMode, scale));
  };

  return {
    pendingStyle,
    setPendingStyle,
    sizePreset,
    effectiveStyle,
    textMode,
    onSwatch: (key) => applyStyle(swatchPatch(key, defaultInk)),
    onSizePreset,
    onToggleHalo: () => applyStyle(haloPatch(effectiveStyle)),
  };
}
