// Shared fixtures of the drawings tests: drawings and annotations written through the real
// repository functions, and direct reads of the full-text tables.

import type { PlatformAdapter } from '../../platform/adapter/types';
import { runInTransaction } from '../db/transaction';
import type { Drawing, DrawingAnnotation } from './records';
import { insertAnnotation, insertBlankDrawing, insertCaptureDrawing, type AnnotationInput } from './repository';

export const DEVICE = 'device-test';

export function newId(prefix = 'd'): string {
  return `${prefix}-${crypto.randomUUID()}`;
}

export async function createCapture(adapter: PlatformAdapter, id = newId()): Promise<Drawing> {
  const { result } = await runInTransaction(adapter, (tx) => insertCaptureDrawing(tx, DEVICE, { id, width: 800, height: 600 }));
  return result;
}

export async function createBlank(adapter: PlatformAdapter, id = newId()): Promise<Drawing> {
  const { result } = await runInTransaction(adapter, (tx) =>
    insertBlankDrawing(tx, DEVICE, { id, width: 1200, height: 900, background: 'grid', origin: 'blank' }),
  );
  return result;
}

export async function addAnnotation(
  adapter: PlatformAdapter,
  drawingId: string,
  input: Partial<AnnotationInput> = {},
): Promise<DrawingAnnotation> {
  const { result } = await runInTransaction(adapter, (tx) =>
    insertAnnotation(tx, DEVICE, drawingId, { type: 'text', geometry: { x: 1, y: 2 }, z: 0, ...input }),
  );
  return result;
}

/** The annotation texts indexed for a drawing, by annotation id. */
export async function annotationFts(adapter: PlatformAdapter, drawingId: string): Promise<Record<string, string>> {
  const rows = await adapter.select('SELECT annotation_id, text FROM drawing_annotations_fts WHERE drawing_id = ?', [drawingId]);
  return Object.fromEntries(rows.map((row) => [String(row['annotation_id']), String(row['text'])]));
}

export async function titleFts(adapter: PlatformAdapter, drawingId: string): Promise<string[]> {
  const rows = await adapter.select('SELECT title FROM entities_drawing_fts WHERE entity_id = ?', [drawingId]);
  return rows.map((row) => String(row['title']));
}
