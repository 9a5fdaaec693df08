// Drawing rows (`entities` of kind drawing) and their annotations as the pages see them: the
// column lists they are read with, the records those rows become, and the default title.

import type { Row } from '../../platform/adapter/types';
import { toCamelRow } from '../db/syncedRows';

export const DRAWINGS_TAG = 'domain/drawings';

/** The column list of a drawing read; the aliases are the record's field names. */
export const DRAWING_COLUMNS =
  'id, title, d_has_backdrop AS has_backdrop, d_background AS background, d_width AS width, d_height AS height, ' +
  'd_scale_json AS scale_json, parent_id AS note_id, is_pinned, is_archived, is_deleted, created_at, updated_at, ' +
  'deleted_at, device_id, local_seq, is_conflict_copy, conflict_of_id AS conflict_of_drawing_id, position, color, ' +
  'd_origin AS origin';

/** The same columns behind a table alias, for queries that join or filter on "drawings". */
export const DRAWING_COLUMNS_OF_ALIAS =
  'drawings.id, drawings.title, drawings.d_has_backdrop AS has_backdrop, drawings.d_background AS background, ' +
  'drawings.d_width AS width, drawings.d_height AS height, drawings.d_scale_json AS scale_json, ' +
  'drawings.parent_id AS note_id, drawings.is_pinned, drawings.is_archived, drawings.is_deleted, drawings.created_at, ' +
  'drawings.updated_at, drawings.deleted_at, drawings.device_id, drawings.local_seq, drawings.is_conflict_copy, ' +
  'drawings.conflict_of_id AS conflict_of_drawing_id, drawings.position, drawings.color, drawings.d_origin AS origin';

export const ANNOTATION_COLUMNS =
  'id, drawing_id, type, geometry, style, text, z, created_at, updated_at, device_id, local_seq, is_deleted';

export type DrawingOrigin = 'capture' | 'blank';

export interface Drawing {
  readonly id: string;
  readonly title: string;
  readonly hasBackdrop: boolean;
  readonly background: string;
  readonly color: string;
  readonly origin: DrawingOrigin;
  readonly width: number;
  readonly height: number;
  readonly scaleJson: string | null;
  readonly noteId: string | null;
  readonly isPinned: boolean;
  readonly isArchived: boolean;
  readonly isDeleted: boolean;
  readonly createdAt: number;
  readonly updatedAt: number;
  readonly deletedAt: number | null;
  readonly deviceId: string;
  readonly localSeq: number;
  readonly isConflictCopy: boolean;
  readonly conflictOfDrawingId: string | null;
  readonly position: number;
}

export interface DrawingAnnotation {
  readonly id: string;
  readonly drawingId: string;
  readonly type: string;
  /** The parsed JSON of the stored geometry; its shape belongs to the drawing editor. */
  readonly geometry: unknown;
  /** The parsed JSON of the stored style. */
  readonly style: unknown;
  readonly text: string | null;
  readonly z: number;
  readonly createdAt: number;
  readonly updatedAt: number;
  readonly deviceId: string;
  readonly localSeq: number;
  readonly isDeleted: boolean;
}

export interface SavedDrawing {
  readonly drawing: Drawing;
  readonly annotations: DrawingAnnotation[];
}

/** `updatedAt`, `deviceId` and `localSeq` of one write. */
export interface WriteStamps {
  readonly updatedAt: number;
  readonly deviceId: string;
  readonly localSeq: number;
}

type Value = Row[string];

function asNumber(value: Value | undefined): number {
  if (typeof value === 'number') return value;
  if (typeof value === 'string' && value.trim() !== '') {
    const n = Number(value);
    if (Number.isFinite(n)) return n;
  }
  return 0;
}

function asNullableNumber(value: Value | undefined): number | null {
  return value === null || value === undefined ? null : asNumber(value);
}

function asText(value: Value | undefined): string {
  return value === null || value === undefined ? '' : String(value);
}

function asNullableText(value: Value | undefined): string | null {
  return value === null || value === undefined ? null : String(value);
}

function asFlag(value: Value | undefined): boolean {
  return asNumber(value) === 1;
}

/** A row read with `DRAWING_COLUMNS`. */
export function rowToDrawing(row: Row): Drawing {
  const r = toCamelRow(row);
  return {
    id: asText(r['id']),
    title: asText(r['title']),
    hasBackdrop: asFlag(r['hasBackdrop']),
    background: asText(r['background']),
    color: asText(r['color']) || 'default',
    origin: r['origin'] === 'capture' ? 'capture' : 'blank',
    width: asNumber(r['width']),
    height: asNumber(r['height']),
    scaleJson: asNullableText(r['scaleJson']),
    noteId: asNullableText(r['noteId']),
    isPinned: asFlag(r['isPinned']),
    isArchived: asFlag(r['isArchived']),
    isDeleted: asFlag(r['isDeleted']),
    createdAt: asNumber(r['createdAt']),
    updatedAt: asNumber(r['updatedAt']),
    deletedAt: asNullableNumber(r['deletedAt']),
    deviceId: asText(r['deviceId']),
    localSeq: asNumber(r['localSeq']),
    isConflictCopy: asFlag(r['isConflictCopy']),
    conflictOfDrawingId: asNullableText(r['conflictOfDrawingId']),
    position: asNumber(r['position']),
  };
}

/** Parses a stored JSON column; a malformed text is a clear error naming the annotation. */
export function parseAnnotationJson(text: Value | undefined, column: string, annotationId: string): unknown {
  if (typeof text !== 'string') {
    throw new Error(`${DRAWINGS_TAG}: annotation ${annotationId} has no ${column} text`);
  }
  try {
    return JSON.parse(text) as unknown;
  } catch (err) {
    throw new Error(`${DRAWINGS_TAG}: annotation ${annotationId} has malformed ${column} JSON: ${(err as Error).message}`, { cause: err });
  }
}

/** A row read with `ANNOTATION_COLUMNS`. */
export function rowToAnnotation(row: Row): DrawingAnnotation {
  const r = toCamelRow(row);
  const id = asText(r['id']);
  return {
    id,
    drawingId: asText(r['drawingId']),
    type: asText(r['type']),
    geometry: parseAnnotationJson(r['geometry'], 'geometry', id),
    style: parseAnnotationJson(r['style'], 'style', id),
    text: asNullableText(r['text']),
    z: asNumber(r['z']),
    createdAt: asNumber(r['createdAt']),
    updatedAt: asNumber(r['updatedAt']),
    deviceId: asText(r['deviceId']),
    localSeq: asNumber(r['localSeq']),
    isDeleted: asFlag(r['isDeleted']),
  };
}

export function stampsOf(write: WriteStamps): WriteStamps {
  return { updatedAt: write.updatedAt, deviceId: write.deviceId, localSeq: write.localSeq };
}

const pad2 = (n: number): string => String(n).padStart(2, '0');

/** The local date and time of `ms` as "YYYY-MM-DD_HH-MM-SS". */
export function defaultDrawingTitle(ms: number): string {
  const d = new Date(ms);
  const year = String(d.getFullYear()).padStart(4, '0');
  return `${year}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}_${pad2(d.getHours())}-${pad2(d.getMinutes())}-${pad2(d.getSeconds())}`;
}

/** Empty after trimming. */
export function isBlankText(text: string | null | undefined): boolean {
  return text === null || text === undefined || text.trim() === '';
}
