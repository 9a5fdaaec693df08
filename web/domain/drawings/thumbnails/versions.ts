// The thumbnail version of a drawing: the largest `local_seq` of its row and of all its annotation
// rows, tombstones included. Every write to the drawing or its annotations raises it.

import type { SqlStatements } from '../../../platform/adapter/types';
import { forEachChunk, placeholders } from '../../db/syncedRows';

const BASE =
  'SELECT d.id AS id, d.local_seq AS drawing_seq, COALESCE(MAX(a.local_seq), 0) AS annotation_seq ' +
  "FROM entities d LEFT JOIN drawing_annotations a ON a.drawing_id = d.id WHERE d.kind = 'drawing'";

/** Versions by drawing id (trashed drawings included): of the given ids, or of every drawing without a list. */
export async function readThumbnailVersions(db: SqlStatements, ids?: readonly string[]): Promise<Map<string, number>> {
  const versions = new Map<string, number>();
  const take = (rows: Awaited<ReturnType<SqlStatements['select']>>): void => {
    for (const row of rows) versions.set(String(row['id']), Math.max(Number(row['drawing_seq']) || 0, Number(row['annotation_seq']) || 0));
  };
  if (ids === undefined) {
    take(await db.select(`${BASE} GROUP BY d.id`));
    return versions;
  }
  await forEachChunk([...new Set(ids)], async (chunk) => {
    take(await db.select(`${BASE} AND d.id IN (${placeholders(chunk.length)}) GROUP BY d.id`, chunk));
  });
  return versions;
}
