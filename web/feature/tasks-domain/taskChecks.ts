// Input checks of the tasks repository. They run before anything is written: a refused input
// leaves the database as it was.

import { requireId, requireIds } from '../../domain/db/ids';
import type { TransactionContext } from '../../domain/db/transaction';

const TAG = 'feature/tasks-domain';

export const TASK_TEXT_REQUIRED = `${TAG}: task text is required and must be non-blank`;

/**
 * A task's text must be a string that is not blank after trimming. It is stored as given,
 * untrimmed. The same rule holds for a new task and for a rename.
 */
export function assertTaskText(text: unknown): asserts text is string {
  if (typeof text !== 'string' || text.trim() === '') throw new Error(TASK_TEXT_REQUIRED);
}

/** A task can be attached only to a live note (archived notes count as live). */
export async function assertNoteAttachable(tx: TransactionContext, noteId: string): Promise<void> {
  const rows = await tx.select("SELECT 1 FROM entities WHERE kind = 'note' AND id = ? AND is_deleted = 0", [noteId]);
  if (rows.length === 0) {
    throw new Error(`${TAG}: cannot attach a task to missing or soft-deleted note "${noteId}"`);
  }
}

export function assertTaskId(id: unknown): asserts id is string {
  requireId(TAG, 'task id', id);
}

export function assertTaskIds(ids: unknown): asserts ids is readonly string[] {
  requireIds(TAG, 'task id', ids);
}
