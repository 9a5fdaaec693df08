// What every drawing tool answers: how a drag starts, how the pointer shapes it, and whether the
// finished shape is worth keeping.

import type { AnnotationGeometry, Point } from '../../drawings/annotations';
import type { GestureOp } from '../types';

type DrawOp = Extract<GestureOp, { kind: 'draw' | 'draw-freehand' }>;

export interface DrawToolRules {
  /** The gesture started by a press at p, and its first (zero-sized) preview. */
  begin(p: Point): { readonly op: DrawOp; readonly preview: AnnotationGeometry };
  /** The gesture and its preview after the pointer moved to q. */
  drag(op: DrawOp, q: Point, shift: boolean): { readonly op: DrawOp; readonly preview: AnnotationGeometry };
  /** Whether the preview becomes an annotation when the pointer is released. */
  keeps(preview: AnnotationGeometry): boolean;
}
