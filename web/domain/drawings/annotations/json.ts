// The JSON forms of geometry and style as the repository stores them. Readers accept any key
// order and refuse a geometry whose fields are not finite numbers; writers put `kind` first and
// the fields in their fixed order.

import type { DrawingAnnotation } from '../records';
import { isAnnotationKind, type Annotation, type AnnotationGeometry, type AnnotationStyle, type Point } from './types';

type Fields = Record<string, unknown>;

function isObject(value: unknown): value is Fields {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function finite(fields: Fields, names: readonly string[]): number[] | null {
  const values: number[] = [];
  for (const name of names) {
    const value = fields[name];
    if (typeof value !== 'number' || !Number.isFinite(value)) return null;
    values.push(value);
  }
  return values;
}

function readPoints(value: unknown): Point[] | null {
  if (!Array.isArray(value)) return null;
  const points: Point[] = [];
  for (const point of value) {
    if (!Array.isArray(point) || point.length < 2) return null;
    const [x, y] = point as unknown[];
    if (typeof x !== 'number' || typeof y !== 'number' || !Number.isFinite(x) || !Number.isFinite(y)) return null;
    points.push([x, y]);
  }
  return points;
}

/** The geometry a stored value describes, or null when it is not one of the six kinds with finite fields. */
export function readGeometry(value: unknown): AnnotationGeometry | null {
  if (!isObject(value)) return null;
  const kind = value['kind'];
  switch (kind) {
    case 'rect':
    case 'ellipse': {
      const v = finite(value, ['x', 'y', 'w', 'h']);
      return v === null ? null : { kind, x: v[0]!, y: v[1]!, w: v[2]!, h: v[3]! };
    }
    case 'line':
    case 'arrow': {
      const v = finite(value, ['x1', 'y1', 'x2', 'y2']);
      return v === null ? null : { kind, x1: v[0]!, y1: v[1]!, x2: v[2]!, y2: v[3]! };
    }
    case 'freehand': {
      const points = readPoints(value['points']);
      return points === null ? null : { kind, points };
    }
    case 'text': {
      const v = finite(value, ['x', 'y']);
      return v === null ? null : { kind, x: v[0]!, y: v[1]! };
    }
    default:
      return null;
  }
}

/** A geometry as a plain object with `kind` first and its fields in their fixed order. */
export function geometryJson(geometry: AnnotationGeometry): Record<string, unknown> {
  switch (geometry.kind) {
    case 'rect':
    case 'ellipse':
      return { kind: geometry.kind, x: geometry.x, y: geometry.y, w: geometry.w, h: geometry.h };
    case 'line':
    case 'arrow':
      return { kind: geometry.kind, x1: geometry.x1, y1: geometry.y1, x2: geometry.x2, y2: geometry.y2 };
    case 'freehand':
      return { kind: 'freehand', points: geometry.points.map(([x, y]) => [x, y]) };
    case 'text':
      return { kind: 'text', x: geometry.x, y: geometry.y };
  }
}

/**
 * A stored style as renderers read it: every field kept as stored, `colorToken` as text ("" when
 * missing, which draws in ink-dark) and `strokeWidth` as a number (0 when missing, which counts as 1).
 */
export function readStyle(value: unknown): AnnotationStyle {
  const fields: Fields = isObject(value) ? value : {};
  const colorToken = typeof fields['colorToken'] === 'string' ? fields['colorToken'] : '';
  const stroke = fields['strokeWidth'];
  const strokeWidth = typeof stroke === 'number' && Number.isFinite(stroke) ? stroke : 0;
  const style: Record<string, unknown> = { ...fields, colorToken, strokeWidth };
  const fontSize = fields['fontSize'];
  if (fontSize !== undefined && (typeof fontSize !== 'number' || !Number.isFinite(fontSize) || fontSize <= 0)) delete style['fontSize'];
  return style as unknown as AnnotationStyle;
}

/** The style's halo switch: on for any value but false (absent counts as on). */
export function isHaloOn(style: { readonly halo?: unknown }): boolean {
  return style.halo !== false;
}

/**
 * An annotation as stored (geometry and style parsed but untyped) as the typed record, or null
 * when its geometry is not readable or its type disagrees with the geometry's kind.
 */
export function toAnnotation(record: DrawingAnnotation): Annotation | null {
  const geometry = readGeometry(record.geometry);
  if (geometry === null || !isAnnotationKind(record.type) || record.type !== geometry.kind) return null;
  return { ...record, type: geometry.kind, geometry, style: readStyle(record.style) };
}
