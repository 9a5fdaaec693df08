// Pin, archive, colour and rename of drawings; each call is one transaction. Pin and archive
// move a drawing between lists and report "membership"; colour and title report "modified".

import type { TransactionAccess } from '../../platform/adapter/types';
import { archivePayload, pinPayload, writeSyncedRow, writeSyncedRows, type SyncPayload } from '../db/syncedRows';
import { runInTransaction } from '../db/transaction';
import { isColorKey, type ColorKey } from '../colors/colorKeys';
import { setEntitiesColor } from '../colors/entityColor';
import { distinctIds } from '../db/ids';
import { defaultDrawingTitle } from './records';
import { upsertDrawingTitleFts } from './repository';

const DRAWING_PROPERTIES_TAG = 'domain/drawingProperties';

const DRAWING_KEY = "kind = 'drawing' AND id = ?";

async function setDrawingsFlags(
  adapter: TransactionAccess,
  deviceId: string,
  ids: readonly string[],
  payload: SyncPayload,
): Promise<string[]> {
  const distinct = distinctIds(ids);
  if (distinct.length === 0) return [];
  const { result } = await runInTransaction(adapter, async (tx) => {
    const changed = await writeSyncedRows(
      tx,
      deviceId,
      { table: 'entities', where: "kind = 'drawing'", params: [], ids: distinct },
      { trash: 'none', set: payload },
    );
    for (const id of changed) tx.reportEntityChange({ kind: 'drawing', id, change: 'membership' });
    return changed;
  });
  return result;
}

/** Pinning takes a drawing out of the archive. Answers the ids changed. */
export function setDrawingsPinned(
  adapter: TransactionAccess,
  deviceId: string,
  ids: readonly string[],
  pinned: boolean,
): Promise<string[]> {
  return setDrawingsFlags(adapter, deviceId, ids, pinPayload(pinned === true));
}

/** Archiving unpins. Answers the ids changed. */
export function setDrawingsArchived(
  adapter: TransactionAccess,
  deviceId: string,
  ids: readonly string[],
  archived: boolean,
): Promise<string[]> {
  return setDrawingsFlags(adapter, deviceId, ids, archivePayload(archived === true));
}

function checkColor(color: unknown): asserts color is ColorKey {
  if (!isColorKey(color)) throw new Error(`${DRAWING_PROPERTIES_TAG}: unknown colour ${JSON.stringify(color)}`);
}

/** Colours live drawings. Answers the ids changed. */
export async function setDrawingsColor(
  adapter: TransactionAccess,
  deviceId: string,
  ids: readonly string[],
  color: ColorKey,
): Promise<string[]> {
  checkColor(color);
  const distinct = distinctIds(ids);
  if (distinct.length === 0) return [];
  const { result } = await runInTransaction(adapter, async (tx) => {
    const changed = await setEntitiesColor(tx, deviceId, 'drawing', distinct, color);
    for (const id of changed) tx.reportEntityChange({ kind: 'drawing', id, change: 'modified' });
    return changed;
  });
  return result;
}

export async function setDrawingColor(adapter: TransactionAccess, deviceId: string, id: string, color: ColorKey): Promise<boolean> {
  return (await setDrawingsColor(adapter, deviceId, [id], color)).length > 0;
}

/**
 * Renames a live drawing; a blank title gives back the default title of its creation time. True
 * when written; an unchanged title writes nothing.
 */
export async function renameDrawing(adapter: TransactionAccess, deviceId: string, id: string, title: string): Promise<boolean> {
  if (typeof title !== 'string') throw new Error(`${DRAWING_PROPERTIES_TAG}: a drawing title must be text, got ${typeof title}`);
  const trimmed = title.trim();
  const { result } = await runInTransaction(adapter, async (tx) => {
    let next = '';
    const write = await writeSyncedRow(
      tx,
      deviceId,
      { table: 'entities', where: DRAWING_KEY, params: [id] },
      {
        form: 'read-first',
        columns: ['title', 'created_at'],
        set: (row) => {
          next = trimmed !== '' ? trimmed : defaultDrawingTitle(Number(row['created_at']));
          if (next === row['title']) return null;
          return { sql: 'title = ?', params: [next] };
        },
      },
    );
    if (write === null) return false;
    await upsertDrawingTitleFts(tx, id, next);
    tx.reportEntityChange({ kind: 'drawing', id, change: 'modified' });
    return true;
  });
  return result;
}
