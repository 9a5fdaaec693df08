// The selection frame: which handles the selected annotation shows, where, and how far their hit
// zones reach.

import { pointBounds, type AnnotationGeometry, type Bounds, type Point } from '../drawings/annotations';
import type { BoxCorner, SelectionHandle } from './types';

export interface HandleZone {
  readonly handle: SelectionHandle;
  /** Where the visible handle is centred. */
  readonly point: Point;
  /** The invisible hit zone. */
  readonly hit: Bounds;
}

/** The box the frame of a rect, ellipse or freehand stroke is drawn around (normalised); null for the others. */
export function frameBox(geometry: AnnotationGeometry): Bounds | null {
  switch (geometry.kind) {
    case 'rect':
    case 'ellipse':
      return {
        x: Math.min(geometry.x, geometry.x + geometry.w),
        y: Math.min(geometry.y, geometry.y + geometry.h),
        width: Math.abs(geometry.w),
        height: Math.abs(geometry.h),
      };
    case 'freehand':
      return pointBounds(geometry.points);
    default:
      return null;
  }
}

const BOX_CORNERS: readonly BoxCorner[] = ['tl', 'tr', 'bl', 'br'];

export function cornerPoint(box: Bounds, corner: BoxCorner): Point {
  const right = corner === 'tr' || corner === 'br';
  const bottom = corner === 'bl' || corner === 'br';
  return [right ? box.x + box.width : box.x, bottom ? box.y + box.height : box.y];
}

/**
 * The handles of the selected annotation with hit zones for a hit size s (drawing pixels): end
 * points of segments get squares of side 2 × min(s/2, length/3); box corners reach s/2 outwards
 * and at most a quarter of the box inwards, so small shapes keep their middle for moving. Text
 * has none.
 */
export function selectionHandles(geometry: AnnotationGeometry, s: number): HandleZone[] {
  const half = s / 2;
  if (geometry.kind === 'line' || geometry.kind === 'arrow') {
    const r = Math.min(half, Math.hypot(geometry.x2 - geometry.x1, geometry.y2 - geometry.y1) / 3);
    const zone = (handle: SelectionHandle, x: number, y: number): HandleZone => ({
      handle,
      point: [x, y],
      hit: { x: x - r, y: y - r, width: 2 * r, height: 2 * r },
    });
    return [zone('start', geometry.x1, geometry.y1), zone('end', geometry.x2, geometry.y2)];
  }
  const box = frameBox(geometry);
  if (box === null) return [];
  const inX = Math.min(half, box.width / 4);
  const inY = Math.min(half, box.height / 4);
  return BOX_CORNERS.map((corner) => {
    const [x, y] = cornerPoint(box, corner);
    const right = corner === 'tr' || corner === 'br';
    const bottom = corner === 'bl' || corner === 'br';
    return {
      handle: corner,
      point: [x, y],
      hit: {
        x: right ? x - inX : x - half,
        y: bottom ? y - inY : y - half,
        width: half + inX,
        height: half + inY,
      },
    };
  });
}
