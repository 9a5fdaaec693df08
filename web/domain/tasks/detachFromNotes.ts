// Tasks attached to notes that go away (purged, or discarded while untouched and empty) stay, with
// no note.

import { IDS_IN_PARAM, idsParam } from '../db/syncedRows';
import type { TransactionContext } from '../db/transaction';

/**
 * Detaches the tasks attached to those notes (a plain update: the tasks' stamps stay); reports a
 * tasks change when any task was attached. Inside the caller's transaction.
 */
export async function detachTasksFromNotes(tx: TransactionContext, noteIds: readonly string[]): Promise<void> {
  if (noteIds.length === 0) return;
  const result = await tx.execute(`UPDATE entities SET parent_id = NULL WHERE kind = 'task' AND parent_id IN ${IDS_IN_PARAM}`, [
    idsParam(noteIds),
  ]);
  if (result.rowsAffected > 0) tx.reportTasksChanged();
}
