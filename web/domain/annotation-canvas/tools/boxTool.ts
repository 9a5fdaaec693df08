// Rectangles and ellipses: the box between the press and the pointer, a square with Shift.

import type { Point } from '../../drawings/annotations';
import { normalizedBox, squareBox } from '../snapping';
import { DEGENERATE_SIZE } from '../types';
import type { DrawToolRules } from './toolRules';

export function boxTool(kind: 'rect' | 'ellipse'): DrawToolRules {
  return {
    begin(p) {
      return { op: { kind: 'draw', tool: kind, startX: p[0], startY: p[1] }, preview: { kind, x: p[0], y: p[1], w: 0, h: 0 } };
    },
    drag(op, q, shift) {
      if (op.kind !== 'draw') throw new Error(`${kind} tool: not a draw gesture`);
      const start: Point = [op.startX, op.startY];
      const box = shift ? squareBox(start, q) : normalizedBox(start, q);
      return { op, preview: { kind, ...box } };
    },
    keeps(preview) {
      return preview.kind === kind && Math.abs(preview.w) >= DEGENERATE_SIZE && Math.abs(preview.h) >= DEGENERATE_SIZE;
    },
  };
}
