// The canvas's own vocabulary: tools, backdrops, the pointer classes and their sizes, the undo
// entry, the open text field and the gesture in progress.

import type { AnnotationGeometry, AnnotationStyle, Point, SizePreset } from '../drawings/annotations';

export type DrawingTool = 'select' | 'pan' | 'rect' | 'ellipse' | 'arrow' | 'line' | 'freehand' | 'text';

export const DRAWING_TOOLS: readonly DrawingTool[] = ['select', 'pan', 'rect', 'ellipse', 'arrow', 'line', 'freehand', 'text'];

/** The tools that draw a shape by dragging. */
export type ShapeTool = 'rect' | 'ellipse' | 'arrow' | 'line' | 'freehand';

export const SIZE_PRESETS: readonly SizePreset[] = ['S', 'M', 'L'];

/** What the canvas shows under the annotations, in drawing pixels. */
export type CanvasBackdrop =
  | {
      readonly kind: 'image';
      readonly url: string;
      readonly x: number;
      readonly y: number;
      readonly width: number;
      readonly height: number;
    }
  | { readonly kind: 'fill'; readonly token: string };

/** The canvas box inside its container: CSS lengths (numbers are pixels). */
export interface CanvasRect {
  readonly left: number | string;
  readonly top: number | string;
  readonly width: number | string;
  readonly height: number | string;
}

export type PointerClass = 'coarse' | 'fine';

/** Side of a resize handle's hit zone, CSS pixels. */
export const HANDLE_HIT: Readonly<Record<PointerClass, number>> = { coarse: 44, fine: 24 };
/** Minimum width of a shape's invisible hit stroke, CSS pixels. */
export const STROKE_HIT: Readonly<Record<PointerClass, number>> = { coarse: 44, fine: 12 };
/** Side of the visible resize handle, drawing pixels. */
export const RESIZE_HANDLE_SIZE = 8;
/** Freehand points closer than this to the last one are dropped, drawing pixels. */
export const FREEHAND_SPACING = 2;
/** Shapes smaller than this are dropped, drawing pixels. */
export const DEGENERATE_SIZE = 1;
/** How long after a touch the wheel guard still cancels wheel events, ms. */
export const WHEEL_GUARD_MS = 250;
/** Entries the undo and redo lists hold together at most. */
export const UNDO_DEPTH = 200;

/** One undoable change; both actions run the host's callbacks again. */
export interface UndoCommand {
  readonly undo: () => void;
  readonly redo: () => void;
}

/** What `onUpdateAnnotation` may change. */
export interface AnnotationChange {
  readonly geometry?: AnnotationGeometry;
  readonly style?: AnnotationStyle;
  readonly text?: string | null;
}

/** The open text field. */
export interface TextEditorState {
  readonly id: string;
  readonly isNew: boolean;
  readonly x: number;
  readonly y: number;
  readonly value: string;
  readonly style: AnnotationStyle;
}

export type BoxCorner = 'tl' | 'tr' | 'bl' | 'br';
type SegmentEnd = 'start' | 'end';
export type SelectionHandle = BoxCorner | SegmentEnd;

/** The pointer gesture in progress. */
export type GestureOp =
  | { readonly kind: 'draw'; readonly tool: Exclude<ShapeTool, 'freehand'>; readonly startX: number; readonly startY: number }
  | { readonly kind: 'draw-freehand'; readonly points: readonly Point[] }
  | { readonly kind: 'move'; readonly id: string; readonly startX: number; readonly startY: number; readonly origin: AnnotationGeometry }
  | {
      readonly kind: 'resize-bbox';
      readonly id: string;
      readonly corner: BoxCorner;
      readonly anchor: Point;
      readonly origin: AnnotationGeometry;
    }
  | {
      readonly kind: 'resize-line';
      readonly id: string;
      readonly endpoint: SegmentEnd;
      readonly anchor: Point;
      readonly origin: AnnotationGeometry;
    }
  | {
      readonly kind: 'resize-freehand';
      readonly id: string;
      readonly corner: BoxCorner;
      readonly anchor: Point;
      readonly origin: AnnotationGeometry;
    };
