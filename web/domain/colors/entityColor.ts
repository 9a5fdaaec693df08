// The colour of notes, tasks and drawings: one column of `entities`, written with fresh sync stamps.

import { distinctIds } from '../db/ids';
import type { EntityKind } from '../db/entityKind';
import { writeSyncedRows } from '../db/syncedRows';
import type { TransactionContext } from '../db/transaction';
import { requireColorKey, type ColorKey } from './colorKeys';

// Its texts carry the tag of the notes module, where callers have always met them.
const TAG = 'feature/notes-crud';

/**
 * Sets the colour of live rows of `kind`, one time of the write for all; answers the ids whose
 * row changed. Inside the caller's transaction.
 */
export async function setEntitiesColor(
  tx: TransactionContext,
  deviceId: string,
  kind: EntityKind,
  ids: readonly string[],
  color: ColorKey,
): Promise<string[]> {
  requireColorKey(TAG, color);
  return writeSyncedRows(
    tx,
    deviceId,
    { table: 'entities', where: 'kind = ?', params: [kind], ids: distinctIds(ids) },
    { trash: 'none', set: { sql: 'color = ?', params: [color] } },
  );
}
