import type { Ref, RefObject } from 'react';
import type { Annotation, AnnotationInput, AnnotationStyle, InkToken, SizePreset } from '../../domain/drawings/annotations';
import type { AnnotationChange, CanvasBackdrop, CanvasRect, DrawingTool, UndoCommand } from '../../domain/annotation-canvas';

/**
 * What a host gives the annotation canvas. The host owns the annotation list, the tool, the
 * selection, the pending style and the undo stack; the canvas shows them, draws a local preview
 * while a gesture runs and reports each finished change through exactly one change callback,
 * pushing one undo entry for it.
 */
export interface AnnotationCanvasProps {
  /** Drawing size in drawing pixels. */
  readonly drawing: { readonly width: number; readonly height: number };
  /** Sorted by z ascending. */
  readonly annotations: readonly Annotation[];
  readonly defaultInkToken: InkToken;
  /** Placement of the canvas box inside its container. */
  readonly canvasRect: CanvasRect;
  readonly backdrop: CanvasBackdrop;
  readonly tool: DrawingTool;
  readonly onToolChange: (tool: DrawingTool) => void;
  readonly selectedId: string | null;
  readonly onSelectedIdChange: (id: string | null) => void;
  /** The style new annotations start from. */
  readonly pendingStyle: AnnotationStyle;
  readonly activeSizePreset: SizePreset;
  readonly onAddAnnotation: (id: string, input: AnnotationInput) => void;
  readonly onUpdateAnnotation: (id: string, change: AnnotationChange) => void;
  readonly onTombstoneAnnotation: (id: string) => void;
  readonly pushUndo: (command: UndoCommand) => void;
  readonly onUndo: () => void;
  readonly onRedo: () => void;
  readonly onSave?: () => void;
  readonly onCopy?: () => void;
  /**
   * What Escape closes once nothing is selected, the tool is select and no gesture runs; given only
   * while there is something to close, so that Escape otherwise goes on to the window.
   */
  readonly onClose?: () => void;
  /** Receives the SVG element, which hosts measure. */
  readonly canvasRef?: Ref<SVGSVGElement>;
  /** Keyboard handling; on when not given. */
  readonly hotkeysEnabled?: boolean;
  /**
   * The host's element when it is only a part of the page (a panel beside others): the canvas
   * takes only keys pressed while the focus is inside it. Without it the host is the whole page.
   */
  readonly keyScope?: RefObject<Element | null>;
}
