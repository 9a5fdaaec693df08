// One pointer gesture from press to release: what a press starts, what each move shows, and the
// one change its release makes.

import { translateGeometry, type AnnotationGeometry, type Point } from '../drawings/annotations';
import { resizeGeometry } from './resize';
import { DRAW_TOOLS, isShapeTool } from './tools';
import type { DrawingTool, GestureOp } from './types';

export type BackgroundPress =
  | { readonly kind: 'nothing' }
  | { readonly kind: 'clear-selection' }
  | { readonly kind: 'gesture'; readonly op: GestureOp; readonly live: AnnotationGeometry };

/** A primary press at p on the background (or, with a drawing tool, on an annotation). */
export function pressOnBackground(tool: DrawingTool, p: Point): BackgroundPress {
  if (tool === 'select') return { kind: 'clear-selection' };
  if (!isShapeTool(tool)) return { kind: 'nothing' };
  const { op, preview } = DRAW_TOOLS[tool].begin(p);
  return { kind: 'gesture', op, live: preview };
}

/** A press at p on an annotation with the select tool moves it. */
export function beginMove(id: string, origin: AnnotationGeometry, p: Point): GestureOp {
  return { kind: 'move', id, startX: p[0], startY: p[1], origin };
}

/** The gesture and its live geometry (preview or moved shape) with the pointer at q. */
export function dragGesture(op: GestureOp, q: Point, shift: boolean): { op: GestureOp; live: AnnotationGeometry } {
  switch (op.kind) {
    case 'draw': {
      const { op: next, preview } = DRAW_TOOLS[op.tool].drag(op, q, shift);
      return { op: next, live: preview };
    }
    case 'draw-freehand': {
      const { op: next, preview } = DRAW_TOOLS.freehand.drag(op, q, shift);
      return { op: next, live: preview };
    }
    case 'move':
      return { op, live: translateGeometry(op.origin, q[0] - op.startX, q[1] - op.startY) };
    case 'resize-bbox':
    case 'resize-line':
    case 'resize-freehand':
      return { op, live: resizeGeometry(op, q) };
  }
}

export type GestureOutcome =
  | { readonly kind: 'nothing' }
  | { readonly kind: 'add'; readonly geometry: AnnotationGeometry }
  | { readonly kind: 'update'; readonly id: string; readonly origin: AnnotationGeometry; readonly geometry: AnnotationGeometry };

/**
 * The change a released gesture makes: a drawn shape is added unless it is degenerate; a move
 * or resize updates the annotation when the pointer moved at all (`live` is null otherwise).
 */
export function endGesture(op: GestureOp, live: AnnotationGeometry | null): GestureOutcome {
  switch (op.kind) {
    case 'draw':
    case 'draw-freehand': {
      const rules = op.kind === 'draw' ? DRAW_TOOLS[op.tool] : DRAW_TOOLS.freehand;
      return live !== null && rules.keeps(live) ? { kind: 'add', geometry: live } : { kind: 'nothing' };
    }
    case 'move':
    case 'resize-bbox':
    case 'resize-line':
    case 'resize-freehand':
      return live === null ? { kind: 'nothing' } : { kind: 'update', id: op.id, origin: op.origin, geometry: live };
  }
}
