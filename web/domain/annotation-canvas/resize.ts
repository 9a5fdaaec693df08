// Resizing the selected annotation by one of its handles: boxes and freehand strokes by a corner
// (the opposite corner stays), lines and arrows by an end point (the other one stays).

import { pointBounds, type AnnotationGeometry, type Point } from '../drawings/annotations';
import { cornerPoint, frameBox } from './handles';
import { normalizedBox } from './snapping';
import type { BoxCorner, GestureOp, SelectionHandle } from './types';

type ResizeOp = Extract<GestureOp, { kind: 'resize-bbox' | 'resize-line' | 'resize-freehand' }>;

const OPPOSITE: Readonly<Record<BoxCorner, BoxCorner>> = { tl: 'br', tr: 'bl', bl: 'tr', br: 'tl' };

/** The resize gesture a press on `handle` of this geometry starts; null for combinations that start nothing. */
export function beginResize(id: string, origin: AnnotationGeometry, handle: SelectionHandle): ResizeOp | null {
  switch (origin.kind) {
    case 'rect':
    case 'ellipse': {
      const box = frameBox(origin);
      if (handle === 'start' || handle === 'end' || box === null) return null;
      return { kind: 'resize-bbox', id, corner: handle, anchor: cornerPoint(box, OPPOSITE[handle]), origin };
    }
    case 'line':
    case 'arrow': {
      if (handle === 'start') return { kind: 'resize-line', id, endpoint: 'start', anchor: [origin.x2, origin.y2], origin };
      if (handle === 'end') return { kind: 'resize-line', id, endpoint: 'end', anchor: [origin.x1, origin.y1], origin };
      return null;
    }
    case 'freehand': {
      if (handle === 'start' || handle === 'end') return null;
      return { kind: 'resize-freehand', id, corner: handle, anchor: cornerPoint(pointBounds(origin.points), OPPOSITE[handle]), origin };
    }
    case 'text':
      return null;
  }
}

/** The live geometry of a resize with the pointer at q. */
export function resizeGeometry(op: ResizeOp, q: Point): AnnotationGeometry {
  const origin = op.origin;
  switch (op.kind) {
    case 'resize-bbox': {
      if (origin.kind !== 'rect' && origin.kind !== 'ellipse') return origin;
      return { kind: origin.kind, ...normalizedBox(op.anchor, q) };
    }
    case 'resize-line': {
      if (origin.kind !== 'line' && origin.kind !== 'arrow') return origin;
      return op.endpoint === 'start'
        ? { kind: origin.kind, x1: q[0], y1: q[1], x2: op.anchor[0], y2: op.anchor[1] }
        : { kind: origin.kind, x1: op.anchor[0], y1: op.anchor[1], x2: q[0], y2: q[1] };
    }
    case 'resize-freehand': {
      if (origin.kind !== 'freehand') return origin;
      const from = pointBounds(origin.points);
      const to = normalizedBox(op.anchor, q);
      const fx = from.width === 0 ? 1 : to.w / from.width;
      const fy = from.height === 0 ? 1 : to.h / from.height;
      return { kind: 'freehand', points: origin.points.map(([x, y]) => [to.x + (x - from.x) * fx, to.y + (y - from.y) * fy] as const) };
    }
  }
}
