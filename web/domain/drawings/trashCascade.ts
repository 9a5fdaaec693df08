// The trash cascade from drawings to their annotations, over any number of drawings in a few
// statements. The numbering is the one of writing each drawing and then each of its annotations in
// turn: the drawings in the order asked, each drawing's own trash (or restore) write first, then its
// annotations in their stacking order, each with the next local sequence number. Every cascaded
// annotation tombstone thus takes a later `local_seq` than its drawing's trash write, which is how a
// restore tells them from annotations the user had removed before.

import type { Row, TransactionAccess } from '../../platform/adapter/types';
import { distinctIds } from '../db/ids';
import { jsonItem } from '../db/syncedRows';
import { runInTransaction, type TransactionContext } from '../db/transaction';
import { isBlankText } from './records';

/** The listed drawings, materialised so that each is found by its key; `key` is its place in the list. */
const LISTED = 'listed AS MATERIALIZED (SELECT key, value AS id FROM json_each(?))';

/** Each drawing to write as [id, its local_seq, the local_seq it had before], materialised. */
const WRITTEN = `written AS MATERIALIZED (SELECT ${jsonItem(0)} AS id, ${jsonItem(1)} AS seq, ${jsonItem(2)} AS old_seq FROM json_each(?))`;

interface CascadeStep {
  /** The drawing's trash state that the step writes from. */
  readonly from: 0 | 1;
  /** Which of a drawing's annotations go with it: "a." is the annotation, `oldSeq` the drawing's local_seq before the write. */
  readonly annotations: (oldSeq: string) => string;
  /** The trash columns the step sets. */
  readonly set: string;
}

const TRASH: CascadeStep = { from: 0, annotations: () => 'a.is_deleted = 0', set: 'is_deleted = 1, deleted_at = ?' };
const RESTORE: CascadeStep = {
  from: 1,
  annotations: (oldSeq) => `a.is_deleted = 1 AND a.local_seq > ${oldSeq}`,
  set: 'is_deleted = 0, deleted_at = NULL',
};

/** The SET parameters of a step: the time of the write where the step stamps `deleted_at`. */
const setParams = (step: CascadeStep, now: number) => (step === TRASH ? [now] : []);

/**
 * Writes the drawings of `ids` that are in the step's trash state and their annotations; answers
 * the annotation rows written (rowid, id, drawing_id, text) and the drawing ids, in the order asked.
 */
async function writeCascade(
  tx: TransactionContext,
  deviceId: string,
  ids: readonly string[],
  step: CascadeStep,
): Promise<{ drawings: string[]; annotations: Row[] }> {
  const found = await tx.select(
    `WITH ${LISTED} SELECT e.id AS id, e.local_seq AS old_seq, ` +
      `(SELECT COUNT(*) FROM drawing_annotations a WHERE a.drawing_id = e.id AND ${step.annotations('e.local_seq')}) AS n ` +
      `FROM listed CROSS JOIN entities e ON e.id = listed.id WHERE e.kind = 'drawing' AND e.is_deleted = ${step.from} ORDER BY listed.key`,
    [JSON.stringify(ids)],
  );
  if (found.length === 0) return { drawings: [], annotations: [] };
  const total = found.reduce((sum, row) => sum + 1 + Number(row['n']), 0);
  let seq = await tx.nextLocalSeqs(total);
  const written: [string, number, number][] = [];
  for (const row of found) {
    written.push([String(row['id']), seq, Number(row['old_seq'])]);
    seq += 1 + Number(row['n']);
  }
  const now = Date.now();
  const params = [JSON.stringify(written), ...setParams(step, now), now, deviceId];
  // Annotations first: their choice reads the drawing's local_seq from before this write.
  const annotations = await tx.select(
    `WITH ${WRITTEN}, numbered AS MATERIALIZED (SELECT a.rowid AS row_id, written.seq + ROW_NUMBER() OVER (PARTITION BY a.drawing_id ORDER BY a.z, a.rowid) AS seq ` +
      `FROM written CROSS JOIN drawing_annotations a ON a.drawing_id = written.id WHERE ${step.annotations('written.old_seq')}) ` +
      `UPDATE drawing_annotations SET ${step.set}, updated_at = ?, device_id = ?, local_seq = numbered.seq FROM numbered ` +
      'WHERE drawing_annotations.rowid = numbered.row_id ' +
      'RETURNING drawing_annotations.rowid AS row_id, drawing_annotations.id AS id, drawing_annotations.drawing_id AS drawing_id, drawing_annotations.text AS text',
    params,
  );
  await tx.execute(
    `WITH ${WRITTEN} UPDATE entities SET ${step.set}, updated_at = ?, device_id = ?, local_seq = written.seq FROM written ` +
      `WHERE entities.id = written.id AND entities.kind = 'drawing' AND entities.is_deleted = ${step.from}`,
    params,
  );
  return { drawings: written.map(([id]) => id), annotations };
}

/** Drops the annotations' texts from the full-text index; `keep` puts the non-blank ones back. */
async function reindexTexts(tx: TransactionContext, annotations: readonly Row[], keep: boolean): Promise<void> {
  if (annotations.length === 0) return;
  await tx.execute('DELETE FROM drawing_annotations_fts WHERE rowid IN (SELECT value FROM json_each(?))', [
    JSON.stringify(annotations.map((row) => row['row_id'])),
  ]);
  if (!keep) return;
  const texts = annotations
    .filter((row) => !isBlankText(typeof row['text'] === 'string' ? row['text'] : null))
    .map((row) => [row['row_id'], row['id'], row['drawing_id'], row['text']]);
  if (texts.length === 0) return;
  await tx.execute(
    'INSERT INTO drawing_annotations_fts (rowid, annotation_id, drawing_id, text) ' +
      `SELECT ${jsonItem(0)}, ${jsonItem(1)}, ${jsonItem(2)}, ${jsonItem(3)} FROM json_each(?)`,
    [JSON.stringify(texts)],
  );
}

function reportCascade(tx: TransactionContext, result: { drawings: string[]; annotations: Row[] }): void {
  for (const id of result.drawings) tx.reportEntityChange({ kind: 'drawing', id, change: 'membership' });
  const modified = new Set(result.annotations.map((row) => String(row['drawing_id'])));
  for (const id of modified) tx.reportEntityChange({ kind: 'drawing', id, change: 'modified' });
}

/**
 * Moves live drawings to the trash with their live annotations, in one transaction. Answers the
 * ids of the drawings trashed, in the order asked.
 */
export async function softDeleteDrawings(adapter: TransactionAccess, deviceId: string, ids: readonly string[]): Promise<string[]> {
  const distinct = distinctIds(ids);
  if (distinct.length === 0) return [];
  const { result } = await runInTransaction(adapter, async (tx) => {
    const written = await writeCascade(tx, deviceId, distinct, TRASH);
    await reindexTexts(tx, written.annotations, false);
    reportCascade(tx, written);
    return written.drawings;
  });
  return result;
}

/**
 * Brings trashed drawings back with exactly the annotations they had when they were trashed;
 * annotations removed before that stay removed. One transaction; answers the ids restored.
 */
export async function restoreDrawings(adapter: TransactionAccess, deviceId: string, ids: readonly string[]): Promise<string[]> {
  const distinct = distinctIds(ids);
  if (distinct.length === 0) return [];
  const { result } = await runInTransaction(adapter, async (tx) => {
    const written = await writeCascade(tx, deviceId, distinct, RESTORE);
    await reindexTexts(tx, written.annotations, true);
    reportCascade(tx, written);
    return written.drawings;
  });
  return result;
}
