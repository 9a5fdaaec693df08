// The task full-text table and the text condition of the task list. `entities_task_fts` holds one
// row per task under the rowid of the task's entity row; the repository writes it in the same
// transaction as the task, and the table's delete trigger removes it with the row.

import type { SqlValue } from '../../platform/adapter/types';
import type { TransactionContext } from '../db/transaction';
import { ftsMatchQuery, likeClause, splitSearchWords } from '../search/text';

const TAG = 'domain/tasks';

/** Writes the task's row of `entities_task_fts`: inserted the first time, updated after that. */
export async function upsertTaskFts(tx: TransactionContext, id: string, text: string): Promise<void> {
  const rows = await tx.select("SELECT rowid FROM entities WHERE kind = 'task' AND id = ?", [id]);
  const rowid = rows[0]?.['rowid'];
  if (typeof rowid !== 'number') {
    throw new Error(`${TAG}: task ${id} not found in entities while upserting entities_task_fts`);
  }
  const existing = await tx.select('SELECT rowid FROM entities_task_fts WHERE rowid = ?', [rowid]);
  if (existing.length === 0) {
    await tx.execute('INSERT INTO entities_task_fts (rowid, entity_id, body) VALUES (?, ?, ?)', [rowid, id, text]);
  } else {
    await tx.execute('UPDATE entities_task_fts SET body = ? WHERE rowid = ?', [text, rowid]);
  }
}

export interface TaskTextCondition {
  /** A condition over the columns of `entities` (unaliased); empty for a blank text. */
  readonly sql: string;
  readonly params: SqlValue[];
}

/**
 * The condition that keeps the tasks whose text holds every word of `text`: words of three or
 * more code points through the trigram index, shorter ones as LIKE patterns on `body`.
 */
export function taskTextCondition(text: string): TaskTextCondition {
  const { matchWords, likeWords } = splitSearchWords(text);
  const like = likeClause(likeWords, ['body']);
  if (matchWords.length === 0) {
    return like.sql === '' ? { sql: '', params: [] } : { sql: `(${like.sql})`, params: like.params };
  }
  const match = 'rowid IN (SELECT rowid FROM entities_task_fts WHERE entities_task_fts MATCH ?)';
  const query = ftsMatchQuery(matchWords.join(' '), ['body']);
  if (like.sql === '') return { sql: match, params: [query] };
  return { sql: `(${match}) AND (${like.sql})`, params: [query, ...like.params] };
}
