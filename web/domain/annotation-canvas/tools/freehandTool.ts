// Freehand strokes: the pointer's path, thinned to points at least 2 drawing pixels apart.

import { pointBounds, type Point } from '../../drawings/annotations';
import { DEGENERATE_SIZE, FREEHAND_SPACING } from '../types';
import type { DrawToolRules } from './toolRules';

export const freehandTool: DrawToolRules = {
  begin(p) {
    return { op: { kind: 'draw-freehand', points: [p] }, preview: { kind: 'freehand', points: [p] } };
  },
  drag(op, q) {
    if (op.kind !== 'draw-freehand') throw new Error('freehand tool: not a freehand gesture');
    const last = op.points[op.points.length - 1];
    if (last !== undefined && Math.hypot(q[0] - last[0], q[1] - last[1]) < FREEHAND_SPACING) {
      return { op, preview: { kind: 'freehand', points: op.points } };
    }
    const points: readonly Point[] = [...op.points, [q[0], q[1]]];
    return { op: { kind: 'draw-freehand', points }, preview: { kind: 'freehand', points } };
  },
  keeps(preview) {
    if (preview.kind !== 'freehand' || preview.points.length < 2) return false;
    const box = pointBounds(preview.points);
    return box.width >= DEGENERATE_SIZE || box.height >= DEGENERATE_SIZE;
  },
};
