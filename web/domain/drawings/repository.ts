// The database side of drawings: drawing rows, their annotations, the two full-text indexes that
// make them findable (titles in `entities_drawing_fts`, annotation texts in
// `drawing_annotations_fts`). The trash cascade from drawings to their annotations is in
// `trashCascade.ts`.
//
// Every write reports an entity change of kind drawing, so the committed transaction sends
// "entities-changed": creation, trash and restore report "membership", content "modified".
// The page keeps the full-text rows in step itself; the database only deletes them by trigger.

import type { Row, SqlStatements, SqlValue } from '../../platform/adapter/types';
import { idsParam, writeSyncedRow, type SyncPayload } from '../db/syncedRows';
import type { TransactionContext } from '../db/transaction';
import {
  ANNOTATION_COLUMNS,
  DRAWING_COLUMNS,
  DRAWING_COLUMNS_OF_ALIAS,
  DRAWINGS_TAG,
  defaultDrawingTitle,
  isBlankText,
  parseAnnotationJson,
  rowToAnnotation,
  rowToDrawing,
  stampsOf,
  type Drawing,
  type DrawingAnnotation,
  type DrawingOrigin,
  type SavedDrawing,
  type WriteStamps,
} from './records';

const DRAWING_KEY = "kind = 'drawing' AND id = ?";
const NO_PAYLOAD: SyncPayload = { sql: '', params: [] };

// --- reads ------------------------------------------------------------------------------------

/** The drawing row in any state, or null. */
export async function readDrawing(adapter: SqlStatements, id: string): Promise<Drawing | null> {
  const rows = await adapter.select(`SELECT ${DRAWING_COLUMNS} FROM entities WHERE kind = 'drawing' AND id = ?`, [id]);
  const row = rows[0];
  return row === undefined ? null : rowToDrawing(row);
}

/** The rows of those drawings in any state, in no particular order; unknown ids are absent. */
export async function readDrawings(adapter: SqlStatements, ids: readonly string[]): Promise<Drawing[]> {
  if (ids.length === 0) return [];
  const rows = await adapter.select(
    `WITH listed AS MATERIALIZED (SELECT value AS id FROM json_each(?)) SELECT ${DRAWING_COLUMNS_OF_ALIAS} ` +
      "FROM listed CROSS JOIN entities drawings ON drawings.id = listed.id WHERE drawings.kind = 'drawing'",
    [idsParam(ids)],
  );
  return rows.map(rowToDrawing);
}

/** The drawing's live annotations, bottom of the stack first. */
export async function listLiveAnnotations(adapter: SqlStatements, drawingId: string): Promise<DrawingAnnotation[]> {
  const rows = await adapter.select(
    `SELECT ${ANNOTATION_COLUMNS} FROM drawing_annotations WHERE drawing_id = ? AND is_deleted = 0 ORDER BY z ASC, rowid ASC`,
    [drawingId],
  );
  return rows.map(rowToAnnotation);
}

/**
 * The drawing with its annotations: a live drawing with its live ones, a trashed drawing with the
 * ones it had when it was trashed (live, or tombstoned by its own trash write or later).
 */
export async function readSavedDrawing(adapter: SqlStatements, id: string): Promise<SavedDrawing | null> {
  const drawing = await readDrawing(adapter, id);
  if (drawing === null) return null;
  if (!drawing.isDeleted) return { drawing, annotations: await listLiveAnnotations(adapter, id) };
  const rows = await adapter.select(
    `SELECT ${ANNOTATION_COLUMNS} FROM drawing_annotations WHERE drawing_id = ? AND (is_deleted = 0 OR local_seq > ?) ORDER BY z ASC, rowid ASC`,
    [id, drawing.localSeq],
  );
  return { drawing, annotations: rows.map(rowToAnnotation) };
}

/** Ids of every drawing not in the trash (archived ones and conflict copies included). */
export async function listLiveDrawingIds(adapter: SqlStatements): Promise<string[]> {
  const rows = await adapter.select("SELECT id FROM entities WHERE kind = 'drawing' AND is_deleted = 0 ORDER BY rowid");
  return rows.map((row) => String(row['id']));
}

// --- title index ------------------------------------------------------------------------------

/** Puts the drawing's title into `entities_drawing_fts` (insert or update by the row's rowid). */
export async function upsertDrawingTitleFts(tx: TransactionContext, id: string, title: string): Promise<void> {
  const rows = await tx.select("SELECT rowid FROM entities WHERE kind = 'drawing' AND id = ?", [id]);
  const rowid = rows[0]?.['rowid'];
  if (rowid === undefined || rowid === null) {
    throw new Error(`${DRAWINGS_TAG}: drawing ${id} not found in entities while upserting entities_drawing_fts`);
  }
  const indexed = await tx.select('SELECT rowid FROM entities_drawing_fts WHERE rowid = ?', [rowid]);
  if (indexed.length === 0) {
    await tx.execute('INSERT INTO entities_drawing_fts (rowid, entity_id, title) VALUES (?, ?, ?)', [rowid, id, title]);
  } else {
    await tx.execute('UPDATE entities_drawing_fts SET title = ? WHERE rowid = ?', [title, rowid]);
  }
}

// --- drawing rows -----------------------------------------------------------------------------

export interface CaptureDrawingInput {
  readonly id: string;
  readonly width: number;
  readonly height: number;
}

export interface BlankDrawingInput extends CaptureDrawingInput {
  readonly background: string;
  readonly origin: DrawingOrigin;
}

function checkId(id: unknown, what: string): asserts id is string {
  if (typeof id !== 'string' || id.trim() === '') {
    throw new Error(`${DRAWINGS_TAG}: ${what} must be a non-empty text, got ${JSON.stringify(id)}`);
  }
}

function checkSize(input: CaptureDrawingInput): void {
  for (const [name, value] of [
    ['width', input.width],
    ['height', input.height],
  ] as const) {
    if (typeof value !== 'number' || !Number.isSafeInteger(value) || value <= 0) {
      throw new Error(`${DRAWINGS_TAG}: drawing ${input.id} needs a ${name} in whole pixels above 0, got ${String(value)}`);
    }
  }
}

interface DrawingRowFields {
  readonly id: string;
  readonly width: number;
  readonly height: number;
  readonly hasBackdrop: boolean;
  readonly background: string;
  readonly origin: DrawingOrigin;
}

async function insertDrawingRow(tx: TransactionContext, deviceId: string, fields: DrawingRowFields): Promise<Drawing> {
  const now = Date.now();
  const title = defaultDrawingTitle(now);
  const localSeq = await tx.nextLocalSeq();
  const color = 'default';
  await tx.execute(
    'INSERT INTO entities (id, kind, title, d_has_backdrop, d_background, color, d_origin, d_width, d_height, is_deleted, created_at, updated_at, device_id, local_seq) ' +
      "VALUES (?, 'drawing', ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)",
    [
      fields.id,
      title,
      fields.hasBackdrop ? 1 : 0,
      fields.background,
      color,
      fields.origin,
      fields.width,
      fields.height,
      now,
      now,
      deviceId,
      localSeq,
    ],
  );
  await upsertDrawingTitleFts(tx, fields.id, title);
  tx.reportEntityChange({ kind: 'drawing', id: fields.id, change: 'membership' });
  return {
    id: fields.id,
    title,
    hasBackdrop: fields.hasBackdrop,
    background: fields.background,
    color,
    origin: fields.origin,
    width: fields.width,
    height: fields.height,
    scaleJson: null,
    noteId: null,
    isPinned: false,
    isArchived: false,
    isDeleted: false,
    createdAt: now,
    updatedAt: now,
    deletedAt: null,
    deviceId,
    localSeq,
    isConflictCopy: false,
    conflictOfDrawingId: null,
    position: 0,
  };
}

/** A drawing made from a screen capture: it owns the backdrop file named after its id. */
export async function insertCaptureDrawing(tx: TransactionContext, deviceId: string, input: CaptureDrawingInput): Promise<Drawing> {
  checkId(input.id, 'a drawing id');
  checkSize(input);
  return insertDrawingRow(tx, deviceId, { ...input, hasBackdrop: true, background: 'default', origin: 'capture' });
}

/** A drawing without a backdrop image. */
export async function insertBlankDrawing(tx: TransactionContext, deviceId: string, input: BlankDrawingInput): Promise<Drawing> {
  checkId(input.id, 'a drawing id');
  checkSize(input);
  if (typeof input.background !== 'string' || input.background === '') {
    throw new Error(`${DRAWINGS_TAG}: drawing ${input.id} needs a background key, got ${JSON.stringify(input.background)}`);
  }
  if (input.origin !== 'capture' && input.origin !== 'blank') {
    throw new Error(`${DRAWINGS_TAG}: drawing ${input.id} has an unknown origin ${JSON.stringify(input.origin)}`);
  }
  return insertDrawingRow(tx, deviceId, {
    id: input.id,
    width: input.width,
    height: input.height,
    hasBackdrop: false,
    background: input.background,
    origin: input.origin,
  });
}

export interface DrawingBackdropPatch {
  readonly hasBackdrop?: boolean;
  readonly background?: string;
}

/** Writes the backdrop flag and/or the background of a live drawing; null when there is none. */
export async function updateDrawingBackdrop(
  tx: TransactionContext,
  deviceId: string,
  drawingId: string,
  patch: DrawingBackdropPatch,
): Promise<WriteStamps | null> {
  const write = await writeSyncedRow(
    tx,
    deviceId,
    { table: 'entities', where: DRAWING_KEY, params: [drawingId] },
    {
      form: 'read-first',
      set: () => {
        const parts: string[] = [];
        const params: SqlValue[] = [];
        if (patch.hasBackdrop !== undefined) {
          parts.push('d_has_backdrop = ?');
          params.push(patch.hasBackdrop ? 1 : 0);
        }
        if (patch.background !== undefined) {
          parts.push('d_background = ?');
          params.push(patch.background);
        }
        // With neither field the empty payload is refused by the writer.
        return { sql: parts.join(', '), params };
      },
    },
  );
  if (write === null) return null;
  tx.reportEntityChange({ kind: 'drawing', id: drawingId, change: 'modified' });
  return stampsOf(write);
}

// --- annotations ------------------------------------------------------------------------------

export interface AnnotationInput {
  /** A new random UUID when absent. */
  readonly id?: string;
  readonly type: string;
  readonly geometry: unknown;
  /** `{}` when absent. */
  readonly style?: unknown;
  readonly text?: string | null;
  readonly z: number;
}

export interface AnnotationPatch {
  readonly geometry?: unknown;
  readonly style?: unknown;
  readonly z?: number;
  /** null clears the text. */
  readonly text?: string | null;
}

export interface AnnotationContent {
  readonly type: string;
  readonly geometry: unknown;
  readonly style: unknown;
  readonly text: string | null;
  readonly z: number;
}

function jsonText(value: unknown, column: string, annotationId: string): string {
  let text: string | undefined;
  try {
    text = JSON.stringify(value);
  } catch (err) {
    throw new Error(`${DRAWINGS_TAG}: annotation ${annotationId} has a ${column} that is not JSON: ${(err as Error).message}`, {
      cause: err,
    });
  }
  if (typeof text !== 'string') throw new Error(`${DRAWINGS_TAG}: annotation ${annotationId} has no ${column}`);
  return text;
}

function checkZ(z: unknown, annotationId: string): asserts z is number {
  if (typeof z !== 'number' || !Number.isSafeInteger(z)) {
    throw new Error(`${DRAWINGS_TAG}: annotation ${annotationId} needs a whole-number z, got ${String(z)}`);
  }
}

function checkText(text: unknown, annotationId: string): asserts text is string | null | undefined {
  if (text !== null && text !== undefined && typeof text !== 'string') {
    throw new Error(`${DRAWINGS_TAG}: annotation ${annotationId} has a text that is not text`);
  }
}

function checkType(type: unknown, annotationId: string): asserts type is string {
  if (typeof type !== 'string' || type === '') {
    throw new Error(`${DRAWINGS_TAG}: annotation ${annotationId} needs a type, got ${JSON.stringify(type)}`);
  }
}

async function indexAnnotationText(tx: TransactionContext, annotationId: string, drawingId: string, text: string): Promise<void> {
  const rows = await tx.select('SELECT rowid FROM drawing_annotations WHERE id = ?', [annotationId]);
  const rowid = rows[0]?.['rowid'];
  if (rowid === undefined || rowid === null) {
    throw new Error(`${DRAWINGS_TAG}: drawing_annotations row ${annotationId} not found while indexing fts`);
  }
  await tx.execute('INSERT INTO drawing_annotations_fts (rowid, annotation_id, drawing_id, text) VALUES (?, ?, ?, ?)', [
    rowid,
    annotationId,
    drawingId,
    text,
  ]);
}

/** Drops the annotation's full-text row and writes it again when its text is not blank. */
async function reindexAnnotationText(
  tx: TransactionContext,
  rowid: Row[string] | undefined,
  annotationId: string,
  drawingId: string,
  text: string | null,
): Promise<void> {
  await tx.execute('DELETE FROM drawing_annotations_fts WHERE rowid = ?', [rowid ?? null]);
  if (!isBlankText(text)) {
    await tx.execute('INSERT INTO drawing_annotations_fts (rowid, annotation_id, drawing_id, text) VALUES (?, ?, ?, ?)', [
      rowid ?? null,
      annotationId,
      drawingId,
      text,
    ]);
  }
}

/** Adds an annotation to a drawing (in any state: the foreign key only needs the row). */
export async function insertAnnotation(
  tx: TransactionContext,
  deviceId: string,
  drawingId: string,
  input: AnnotationInput,
): Promise<DrawingAnnotation> {
  checkId(drawingId, 'a drawing id');
  const id = input.id ?? crypto.randomUUID();
  checkId(id, 'an annotation id');
  checkType(input.type, id);
  checkZ(input.z, id);
  checkText(input.text, id);
  const geometry = jsonText(input.geometry, 'geometry', id);
  const style = input.style === undefined ? '{}' : jsonText(input.style, 'style', id);
  const text = input.text ?? null;
  const now = Date.now();
  const localSeq = await tx.nextLocalSeq();
  await tx.execute(
    'INSERT INTO drawing_annotations (id, drawing_id, type, geometry, style, text, z, is_deleted, created_at, updated_at, device_id, local_seq) ' +
      'VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)',
    [id, drawingId, input.type, geometry, style, text, input.z, now, now, deviceId, localSeq],
  );
  if (!isBlankText(text)) await indexAnnotationText(tx, id, drawingId, text as string);
  tx.reportEntityChange({ kind: 'drawing', id: drawingId, change: 'modified' });
  return {
    id,
    drawingId,
    type: input.type,
    geometry: parseAnnotationJson(geometry, 'geometry', id),
    style: parseAnnotationJson(style, 'style', id),
    text,
    z: input.z,
    createdAt: now,
    updatedAt: now,
    deviceId,
    localSeq,
    isDeleted: false,
  };
}

/**
 * Writes the given fields of a live annotation (geometry, style, z, text; text null clears it).
 * Null when there is no live row or nothing to write. Only a text change touches the index.
 */
export async function updateAnnotation(
  tx: TransactionContext,
  deviceId: string,
  annotationId: string,
  patch: AnnotationPatch,
): Promise<WriteStamps | null> {
  const hasText = patch.text !== undefined;
  if (patch.z !== undefined) checkZ(patch.z, annotationId);
  if (hasText) checkText(patch.text, annotationId);
  const parts: string[] = [];
  const params: SqlValue[] = [];
  if (patch.geometry !== undefined) {
    parts.push('geometry = ?');
    params.push(jsonText(patch.geometry, 'geometry', annotationId));
  }
  if (patch.style !== undefined) {
    parts.push('style = ?');
    params.push(jsonText(patch.style, 'style', annotationId));
  }
  if (patch.z !== undefined) {
    parts.push('z = ?');
    params.push(patch.z);
  }
  if (hasText) {
    parts.push('text = ?');
    params.push(patch.text ?? null);
  }
  const write = await writeSyncedRow(
    tx,
    deviceId,
    { table: 'drawing_annotations', where: 'id = ?', params: [annotationId] },
    {
      form: 'read-first',
      columns: ['rowid', 'drawing_id', 'text'],
      set: () => (parts.length === 0 ? null : { sql: parts.join(', '), params }),
    },
  );
  if (write === null) return null;
  const drawingId = String(write.row['drawing_id']);
  tx.reportEntityChange({ kind: 'drawing', id: drawingId, change: 'modified' });
  if (hasText) await reindexAnnotationText(tx, write.row['rowid'], annotationId, drawingId, patch.text ?? null);
  return stampsOf(write);
}

/** Marks a live annotation deleted and drops its text from the index; null when not live. */
export async function tombstoneAnnotation(tx: TransactionContext, deviceId: string, annotationId: string): Promise<WriteStamps | null> {
  const write = await writeSyncedRow(
    tx,
    deviceId,
    { table: 'drawing_annotations', where: 'id = ?', params: [annotationId] },
    { form: 'read-first', trash: 'delete', columns: ['rowid', 'drawing_id'], set: () => NO_PAYLOAD },
  );
  if (write === null) return null;
  tx.reportEntityChange({ kind: 'drawing', id: String(write.row['drawing_id']), change: 'modified' });
  await tx.execute('DELETE FROM drawing_annotations_fts WHERE rowid = ?', [write.row['rowid'] ?? null]);
  return stampsOf(write);
}

/** Brings a tombstoned annotation back with the given content; null when there is none. */
export async function restoreAnnotation(
  tx: TransactionContext,
  deviceId: string,
  annotationId: string,
  content: AnnotationContent,
): Promise<DrawingAnnotation | null> {
  checkType(content.type, annotationId);
  checkZ(content.z, annotationId);
  checkText(content.text, annotationId);
  const geometry = jsonText(content.geometry, 'geometry', annotationId);
  const style = content.style === undefined ? '{}' : jsonText(content.style, 'style', annotationId);
  const text = content.text ?? null;
  const write = await writeSyncedRow(
    tx,
    deviceId,
    { table: 'drawing_annotations', where: 'id = ?', params: [annotationId] },
    {
      form: 'read-first',
      trash: 'restore',
      columns: ['rowid', 'drawing_id', 'created_at'],
      set: () => ({ sql: 'type = ?, geometry = ?, style = ?, text = ?, z = ?', params: [content.type, geometry, style, text, content.z] }),
    },
  );
  if (write === null) return null;
  const drawingId = String(write.row['drawing_id']);
  tx.reportEntityChange({ kind: 'drawing', id: drawingId, change: 'modified' });
  await reindexAnnotationText(tx, write.row['rowid'], annotationId, drawingId, text);
  return {
    id: annotationId,
    drawingId,
    type: content.type,
    geometry: parseAnnotationJson(geometry, 'geometry', annotationId),
    style: parseAnnotationJson(style, 'style', annotationId),
    text,
    z: content.z,
    createdAt: Number(write.row['created_at']),
    updatedAt: write.updatedAt,
    deviceId: write.deviceId,
    localSeq: write.localSeq,
    isDeleted: false,
  };
}
