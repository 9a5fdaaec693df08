// The note's row of the full-text table the search reads. The full-text row always has the rowid
// of its entity row, which the search's MATCH join relies on; deletion is the table's trigger.

import type { TransactionContext } from '../../domain/db/transaction';

/** Writes the note's full-text row (insert or update) inside the caller's transaction. */
export async function upsertNoteFts(tx: TransactionContext, noteId: string, title: string | null, body: string): Promise<void> {
  const entity = await tx.select("SELECT rowid FROM entities WHERE kind = 'note' AND id = ?", [noteId]);
  const rowid = entity[0]?.['rowid'];
  if (typeof rowid !== 'number') {
    throw new Error(`domain/search: note ${noteId} not found in entities while upserting entities_note_fts`);
  }
  const existing = await tx.select('SELECT rowid FROM entities_note_fts WHERE rowid = ?', [rowid]);
  if (existing.length === 0) {
    await tx.execute('INSERT INTO entities_note_fts (rowid, entity_id, title, body) VALUES (?, ?, ?, ?)', [rowid, noteId, title, body]);
  } else {
    await tx.execute('UPDATE entities_note_fts SET title = ?, body = ? WHERE rowid = ?', [title, body, rowid]);
  }
}
