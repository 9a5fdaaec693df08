// Shift while drawing: boxes become squares and segments snap to a fixed set of directions.

import type { Point } from '../drawings/annotations';

/** The directions a Shift-drawn segment snaps to, degrees; on a tie the earlier one wins. */
const SNAP_ANGLES: readonly number[] = [0, 30, 45, 60, 90, 120, 135, 150, 180, -30, -45, -60, -90, -120, -135, -150];

export interface Box {
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
}

/** The box between two points, top-left at the smaller coordinates, non-negative size. */
export function normalizedBox(a: Point, b: Point): Box {
  return { x: Math.min(a[0], b[0]), y: Math.min(a[1], b[1]), w: Math.abs(b[0] - a[0]), h: Math.abs(b[1] - a[1]) };
}

/** The square of side min(|dx|, |dy|) laid from the start towards the pointer. */
export function squareBox(start: Point, q: Point): Box {
  const dx = q[0] - start[0];
  const dy = q[1] - start[1];
  const side = Math.min(Math.abs(dx), Math.abs(dy));
  return { x: dx < 0 ? start[0] - side : start[0], y: dy < 0 ? start[1] - side : start[1], w: side, h: side };
}

function angularDistance(a: number, b: number): number {
  const d = Math.abs(a - b) % 360;
  return d > 180 ? 360 - d : d;
}

/** The snap angle nearest to the direction (dx, dy), degrees, y downwards. */
export function snapAngle(dx: number, dy: number): number {
  const angle = (Math.atan2(dy, dx) * 180) / Math.PI;
  let best = SNAP_ANGLES[0] ?? 0;
  let bestDistance = Infinity;
  for (const candidate of SNAP_ANGLES) {
    const distance = angularDistance(angle, candidate);
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

/** Drops the rounding noise of cos 90° and the like, so axis-aligned segments stay exact. */
function exact(value: number): number {
  return Math.abs(value) < 1e-12 ? 0 : value;
}

/** The end point start + d × u: u the snapped direction, d the projection of (q − start) on it. */
export function snapSegmentEnd(start: Point, q: Point): Point {
  const dx = q[0] - start[0];
  const dy = q[1] - start[1];
  const radians = (snapAngle(dx, dy) * Math.PI) / 180;
  const ux = exact(Math.cos(radians));
  const uy = exact(Math.sin(radians));
  const d = dx * ux + dy * uy;
  return [start[0] + d * ux, start[1] + d * uy];
}
