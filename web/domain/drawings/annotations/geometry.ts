// Geometric rules every renderer shares: the on-screen canvas (at its scale), the composites and
// the SVG export (at scale 1).

import { ARROW_HEAD_HALF_ANGLE, TEXT_LINE_HEIGHT, type AnnotationGeometry, type Point, type SegmentGeometry } from './types';

export interface Bounds {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

/** The stroke width when it is above 0, else 1. */
export function effectiveStrokeWidth(style: { readonly strokeWidth?: unknown }): number {
  const width = style.strokeWidth;
  return typeof width === 'number' && width > 0 ? width : 1;
}

/** The geometry moved by (dx, dy). */
export function translateGeometry(geometry: AnnotationGeometry, dx: number, dy: number): AnnotationGeometry {
  switch (geometry.kind) {
    case 'rect':
    case 'ellipse':
    case 'text':
      return { ...geometry, x: geometry.x + dx, y: geometry.y + dy };
    case 'line':
    case 'arrow':
      return { ...geometry, x1: geometry.x1 + dx, y1: geometry.y1 + dy, x2: geometry.x2 + dx, y2: geometry.y2 + dy };
    case 'freehand':
      return { kind: 'freehand', points: geometry.points.map(([x, y]) => [x + dx, y + dy] as const) };
  }
}

/** The smallest box around the points; no points give 0, 0, 0, 0. */
export function pointBounds(points: readonly Point[]): Bounds {
  if (points.length === 0) return { x: 0, y: 0, width: 0, height: 0 };
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const [x, y] of points) {
    if (x < minX) minX = x;
    if (x > maxX) maxX = x;
    if (y < minY) minY = y;
    if (y > maxY) maxY = y;
  }
  return { x: minX, y: minY, width: maxX - minX, height: maxY - minY };
}

/** Rect and ellipse as stored; line and arrow the box of both points; text its anchor with size 0. */
export function geometryBounds(geometry: AnnotationGeometry): Bounds {
  switch (geometry.kind) {
    case 'rect':
    case 'ellipse':
      return { x: geometry.x, y: geometry.y, width: geometry.w, height: geometry.h };
    case 'line':
    case 'arrow':
      return pointBounds([
        [geometry.x1, geometry.y1],
        [geometry.x2, geometry.y2],
      ]);
    case 'text':
      return { x: geometry.x, y: geometry.y, width: 0, height: 0 };
    case 'freehand':
      return pointBounds(geometry.points);
  }
}

/** The larger of 3 × stroke width and 6 × scale. */
export function arrowHeadLength(strokeWidth: number, scale: number): number {
  return Math.max(3 * strokeWidth, 6 * scale);
}

/** The tip, then the two back corners of the head, `length` behind the tip at ±π/7. */
export function arrowHeadPoints(arrow: Pick<SegmentGeometry, 'x1' | 'y1' | 'x2' | 'y2'>, length: number): [Point, Point, Point] {
  const angle = Math.atan2(arrow.y2 - arrow.y1, arrow.x2 - arrow.x1);
  const a = angle - ARROW_HEAD_HALF_ANGLE;
  const b = angle + ARROW_HEAD_HALF_ANGLE;
  return [
    [arrow.x2, arrow.y2],
    [arrow.x2 - length * Math.cos(a), arrow.y2 - length * Math.sin(a)],
    [arrow.x2 - length * Math.cos(b), arrow.y2 - length * Math.sin(b)],
  ];
}

/** Stroke width + 4 × scale. */
export function haloWidth(strokeWidth: number, scale: number): number {
  return strokeWidth + 4 * scale;
}

export interface TextLayout {
  readonly lines: readonly { readonly text: string; readonly offset: number }[];
  readonly lineHeight: number;
}

/** Lines split at "\r\n", "\r" or "\n"; line i lies i × 1.3 × font size below the first. */
export function layoutText(text: string, fontSize: number): TextLayout {
  const lineHeight = TEXT_LINE_HEIGHT * fontSize;
  const lines = text
    .replace(/\r\n?/g, '\n')
    .split('\n')
    .map((line, i) => ({ text: line, offset: i * lineHeight }));
  return { lines, lineHeight };
}

/** The z for a new annotation: one above the last of the sorted list, 0 for an empty one. */
export function nextZ(sorted: readonly { readonly z: number }[]): number {
  const last = sorted[sorted.length - 1];
  return last === undefined ? 0 : last.z + 1;
}
