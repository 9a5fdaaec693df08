// Permanent deletion of trashed notes, tasks and drawings, with everything that hangs on them: one
// transaction per request. Links that pointed at a purged note become unresolved (they keep their
// titles), tasks of a purged note stay with no note, a drawing's annotations and export records go
// with it, and its files are deleted once the rows are committed gone.

import type { PlatformAdapter, SqlStatements, SqlValue } from '../../platform/adapter/types';
import { IDS_IN_PARAM, idsParam } from '../db/syncedRows';
import { runInTransaction, type TransactionContext } from '../db/transaction';
import { deleteLinksOfOwners, ENTITY_TAGS } from '../links/linkTables';
import { detachTasksFromNotes } from '../tasks/detachFromNotes';
import { purgeFilesOfPurgedDrawings, requireDrawingsDirResolver, type PurgeOptions } from './drawingFiles';
import { tombstoneGc } from './tombstoneGc';
import { isPurgeableKind, trashScopeSql, type PurgeTarget, type TrashScope } from './trashScope';

/** Runs `sql` (with "(...)" standing for the list) over `ids` in one statement; answers the rows changed. */
async function executeForIds(tx: TransactionContext, sql: string, ids: readonly string[]): Promise<number> {
  const result = await tx.execute(sql.replace('(...)', IDS_IN_PARAM), [idsParam(ids)]);
  return result.rowsAffected;
}

/**
 * The shared deletion step, inside the caller's transaction: hard-deletes the targets with their
 * dependent rows and reports what went.
 */
async function deleteEntityRows(tx: TransactionContext, targets: readonly PurgeTarget[]): Promise<void> {
  const noteIds = targets.filter((t) => t.kind === 'note').map((t) => t.id);
  const taskIds = targets.filter((t) => t.kind === 'task').map((t) => t.id);
  const drawingIds = targets.filter((t) => t.kind === 'drawing').map((t) => t.id);
  const allIds = targets.map((t) => t.id);

  if (noteIds.length > 0) {
    // Without this the cascade would delete the other notes' links to a purged note.
    if ((await executeForIds(tx, 'UPDATE note_links SET target_note_id = NULL WHERE target_note_id IN (...)', noteIds)) > 0) {
      tx.reportLinksChanged();
    }
    // A plain update: the tasks keep their stamps, only their note is gone.
    await detachTasksFromNotes(tx, noteIds);
  }
  if (drawingIds.length > 0) {
    await executeForIds(tx, 'DELETE FROM drawing_annotations WHERE drawing_id IN (...)', drawingIds);
    await executeForIds(tx, 'DELETE FROM drawing_export_files WHERE drawing_id IN (...)', drawingIds);
  }
  await deleteLinksOfOwners(tx, ENTITY_TAGS, allIds);
  await executeForIds(tx, 'DELETE FROM entities WHERE is_deleted = 1 AND id IN (...)', allIds);

  if (noteIds.length > 0) tx.reportChange({ membership: noteIds });
  if (taskIds.length > 0) tx.reportTasksChanged();
  for (const id of drawingIds) tx.reportEntityChange({ kind: 'drawing', id, change: 'purged' });
  if (noteIds.length > 0 || drawingIds.length > 0) tx.reportChange({ purged: [...noteIds, ...drawingIds] });
}

function distinctIds(ids: readonly string[]): string[] {
  if (!Array.isArray(ids)) throw new Error('domain/purge: the ids to purge must be a list');
  for (const id of ids) {
    if (typeof id !== 'string') throw new Error(`domain/purge: an id to purge must be a text, got ${JSON.stringify(id)}`);
  }
  return [...new Set(ids)];
}

/** Permanently deletes those of `ids` that are in the trash; live and unknown ids are ignored. */
export async function purgeEntities(adapter: PlatformAdapter, ids: readonly string[], options: PurgeOptions = {}): Promise<PurgeTarget[]> {
  const unique = distinctIds(ids);
  if (unique.length === 0) return [];
  const { result: targets } = await runInTransaction(adapter, async (tx) => {
    const found: PurgeTarget[] = [];
    const rows = await tx.select(
      'SELECT e.id AS id, e.kind AS kind FROM json_each(?) AS batch CROSS JOIN entities e ON e.id = batch.value WHERE e.is_deleted = 1 ORDER BY batch.key',
      [idsParam(unique)],
    );
    for (const row of rows) {
      const id = row['id'];
      const kind = row['kind'];
      if (typeof id === 'string' && isPurgeableKind(kind)) found.push({ id, kind });
    }
    requireDrawingsDirResolver(found, options);
    if (found.length > 0) await deleteEntityRows(tx, found);
    return found;
  });
  await purgeFilesOfPurgedDrawings(adapter, targets, options);
  return targets;
}

/** Empties the trash of one kind (or one note's trashed tasks), then cleans up old tombstones. */
export async function purgeTrash(adapter: PlatformAdapter, scope: TrashScope, options: PurgeOptions = {}): Promise<PurgeTarget[]> {
  const where = trashScopeSql(scope);
  const { result: targets } = await runInTransaction(adapter, async (tx) => {
    const rows = await tx.select(`SELECT id FROM entities WHERE ${where.sql}`, where.params);
    const found: PurgeTarget[] = [];
    for (const row of rows) {
      const id = row['id'];
      if (typeof id === 'string') found.push({ id, kind: scope.kind });
    }
    requireDrawingsDirResolver(found, options);
    if (found.length > 0) await deleteEntityRows(tx, found);
    return found;
  });
  await purgeFilesOfPurgedDrawings(adapter, targets, options);
  if (targets.length > 0) await tombstoneGcLogged(adapter, 'domain/purge: tombstone GC after purgeTrash failed');
  return targets;
}

/** `purgeEntities` for the ids a filtered trash list shows, then the tombstone clean-up. */
export async function purgeShownTrash(
  adapter: PlatformAdapter,
  ids: readonly string[],
  options: PurgeOptions = {},
): Promise<PurgeTarget[]> {
  const targets = await purgeEntities(adapter, ids, options);
  if (targets.length > 0) await tombstoneGcLogged(adapter, 'domain/purge: tombstone GC after purgeShownTrash failed');
  return targets;
}

async function tombstoneGcLogged(adapter: PlatformAdapter, message: string): Promise<void> {
  try {
    await tombstoneGc(adapter);
  } catch (err) {
    console.error(message, err);
  }
}

/** How many rows the trash scope holds (conflict copies included). */
export async function countTrash(adapter: SqlStatements, scope: TrashScope): Promise<number> {
  const where = trashScopeSql(scope);
  const rows = await adapter.select(`SELECT COUNT(*) AS n FROM entities WHERE ${where.sql}`, where.params as SqlValue[]);
  const n = Number(rows[0]?.['n'] ?? 0);
  return Number.isFinite(n) ? n : 0;
}
