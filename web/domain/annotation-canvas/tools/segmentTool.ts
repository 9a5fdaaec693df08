// Lines and arrows: the segment from the press to the pointer, snapped to fixed angles with Shift.

import type { Point } from '../../drawings/annotations';
import { snapSegmentEnd } from '../snapping';
import { DEGENERATE_SIZE } from '../types';
import type { DrawToolRules } from './toolRules';

export function segmentTool(kind: 'line' | 'arrow'): DrawToolRules {
  return {
    begin(p) {
      return { op: { kind: 'draw', tool: kind, startX: p[0], startY: p[1] }, preview: { kind, x1: p[0], y1: p[1], x2: p[0], y2: p[1] } };
    },
    drag(op, q, shift) {
      if (op.kind !== 'draw') throw new Error(`${kind} tool: not a draw gesture`);
      const start: Point = [op.startX, op.startY];
      const [x2, y2] = shift ? snapSegmentEnd(start, q) : q;
      return { op, preview: { kind, x1: start[0], y1: start[1], x2, y2 } };
    },
    keeps(preview) {
      return preview.kind === kind && Math.hypot(preview.x2 - preview.x1, preview.y2 - preview.y1) >= DEGENERATE_SIZE;
    },
  };
}
