// The save of an editor draft: its diff against the saved state, written in one transaction that
// first checks the drawing is still there and not in the trash. The answer is the new saved state;
// tombstones stay in it, so an annotation removed, saved and brought back by undo restores its row.

import type { DataAccess } from '../../../platform/adapter/types';
import { runInTransaction, type TransactionContext } from '../../db/transaction';
import { geometryJson, type Annotation } from '../annotations';
import type { Drawing, WriteStamps } from '../records';
import { insertAnnotation, restoreAnnotation, tombstoneAnnotation, updateAnnotation, updateDrawingBackdrop } from '../repository';
import { annotationPatch, diffDrawingDraft, isDiffEmpty } from './diff';
import { DrawingNotWritableError, type DrawingDraft, type DrawingDraftDiff } from './types';

export interface SaveDraftInput {
  readonly draft: DrawingDraft;
  readonly baseline: readonly Annotation[];
  readonly baseRow: Drawing;
  readonly backdropFilePresent?: boolean;
}

export interface SavedDraft {
  readonly row: Drawing;
  readonly annotations: Annotation[];
}

async function requireWritable(tx: TransactionContext, id: string): Promise<void> {
  const rows = await tx.select("SELECT (is_deleted = 0) AS alive FROM entities WHERE kind = 'drawing' AND id = ?", [id]);
  const row = rows[0];
  if (row === undefined) throw new DrawingNotWritableError(id, 'missing');
  if (Number(row['alive']) !== 1) throw new DrawingNotWritableError(id, 'trashed');
}

const stamped = (a: Annotation, stamps: WriteStamps): Annotation => ({
  ...a,
  updatedAt: stamps.updatedAt,
  deviceId: stamps.deviceId,
  localSeq: stamps.localSeq,
});

async function writeDiff(tx: TransactionContext, deviceId: string, input: SaveDraftInput, diff: DrawingDraftDiff): Promise<SavedDraft> {
  const { draft, baseline, baseRow } = input;
  await requireWritable(tx, draft.id);
  const byId = new Map(baseline.map((a) => [a.id, a]));
  const replaced = new Map<string, Annotation>();

  const added: Annotation[] = [];
  for (const a of diff.added) {
    const written = await insertAnnotation(tx, deviceId, draft.id, {
      id: a.id,
      type: a.type,
      geometry: geometryJson(a.geometry),
      style: a.style,
      ...(a.text === null ? {} : { text: a.text }),
      z: a.z,
    });
    added.push({ ...stamped(a, written), drawingId: written.drawingId, createdAt: written.createdAt, isDeleted: false });
  }
  for (const a of diff.restored) {
    const content = { type: a.type, geometry: geometryJson(a.geometry), style: a.style, text: a.text, z: a.z };
    const written = await restoreAnnotation(tx, deviceId, a.id, content);
    const base = byId.get(a.id);
    if (written !== null && base !== undefined) {
      replaced.set(a.id, { ...stamped(a, written), drawingId: base.drawingId, createdAt: written.createdAt, isDeleted: false });
    }
  }
  for (const a of diff.changed) {
    const base = byId.get(a.id);
    if (base === undefined) continue;
    const patch = annotationPatch(a, base);
    if (patch === null) continue;
    const written = await updateAnnotation(tx, deviceId, a.id, {
      ...patch,
      ...(patch.geometry === undefined ? {} : { geometry: geometryJson(patch.geometry) }),
    });
    if (written !== null)
      replaced.set(a.id, { ...stamped(a, written), drawingId: base.drawingId, createdAt: base.createdAt, isDeleted: false });
  }
  for (const id of diff.removed) {
    const base = byId.get(id);
    const written = await tombstoneAnnotation(tx, deviceId, id);
    if (base !== undefined)
      replaced.set(id, written === null ? { ...base, isDeleted: true } : { ...stamped(base, written), isDeleted: true });
  }

  let row: Drawing = baseRow;
  if (diff.row !== null) {
    const written = await updateDrawingBackdrop(tx, deviceId, draft.id, diff.row);
    if (written !== null) row = { ...baseRow, ...diff.row, ...written };
  }
  return { row, annotations: [...baseline.map((a) => replaced.get(a.id) ?? a), ...added] };
}

/** Writes the draft's changes; an empty diff touches nothing. Any failure rolls everything back and is raised. */
export async function saveDrawingDraft(adapter: DataAccess, deviceId: string, input: SaveDraftInput): Promise<SavedDraft> {
  const diff = diffDrawingDraft(input.draft, input.baseline, input.baseRow, {
    ...(input.backdropFilePresent === undefined ? {} : { backdropFilePresent: input.backdropFilePresent }),
  });
  if (isDiffEmpty(diff)) return { row: input.baseRow, annotations: [...input.baseline] };
  const { result } = await runInTransaction(adapter, (tx) => writeDiff(tx, deviceId, input, diff));
  return result;
}
