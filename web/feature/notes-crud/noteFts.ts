// The note's row of the full-text table the search reads. The full-text row always has the rowid
// of its entity row, which the search's MATCH join relies on; deletion is the table's trigger.

import type { TransactionContext } from '../../domain/db/transaction';

/**
 * Writes the full-text row of the note whose entity row is `rowid` from that row's title and body
 * as they stand in the caller's transaction: an update, or an insert when the note has no row yet
 * (a new note). The body is copied inside the database, so a long one crosses to the host once.
 */
export async function upsertNoteFts(tx: TransactionContext, rowid: number): Promise<void> {
  const updated = await tx.execute(
    'UPDATE entities_note_fts SET (title, body) = (SELECT title, body FROM entities WHERE rowid = ?1) WHERE rowid = ?1',
    [rowid],
  );
  if (updated.rowsAffected > 0) return;
  await tx.execute(
    'INSERT INTO entities_note_fts (rowid, entity_id, title, body) SELECT rowid, id, title, body FROM entities WHERE rowid = ?',
    [rowid],
  );
}
