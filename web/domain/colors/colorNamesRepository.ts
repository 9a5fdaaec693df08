// Names the user gave colours in place of their built-in ones. A live row overrides the built-in
// name; a tombstone means the built-in name applies again. Writes report nothing, so no window is
// told; other windows see the change when they next load the names.

import type { Row, SqlStatements, TransactionAccess } from '../../platform/adapter/types';
import { toCamelRow, writeSyncedRow } from '../db/syncedRows';
import { runInTransaction } from '../db/transaction';
import type { ColorKey } from './colorKeys';

const COLUMNS = 'color, display_name, created_at, updated_at, device_id, local_seq, is_deleted';

export interface ColorName {
  readonly color: ColorKey;
  readonly displayName: string;
  readonly createdAt: number;
  readonly updatedAt: number;
  readonly deviceId: string;
  readonly localSeq: number;
  readonly isDeleted: boolean;
}

function colorNameOfRow(row: Row): ColorName {
  const r = toCamelRow(row);
  return {
    color: r['color'] as ColorKey,
    displayName: r['displayName'] as string,
    createdAt: r['createdAt'] as number,
    updatedAt: r['updatedAt'] as number,
    deviceId: r['deviceId'] as string,
    localSeq: r['localSeq'] as number,
    isDeleted: r['isDeleted'] === 1,
  };
}

/** Stores the trimmed name; a blank name resets the colour to its built-in name. */
export async function writeColorName(adapter: TransactionAccess, deviceId: string, color: ColorKey, name: string): Promise<void> {
  const displayName = name.trim();
  if (displayName === '') {
    await tombstoneColorName(adapter, deviceId, color);
    return;
  }
  await runInTransaction(adapter, async (tx) => {
    const now = Date.now();
    const existing = await tx.select('SELECT 1 FROM color_names WHERE color = ?', [color]);
    if (existing.length === 0) {
      const localSeq = await tx.nextLocalSeq();
      await tx.execute(
        'INSERT INTO color_names (color, display_name, created_at, updated_at, device_id, local_seq, is_deleted) VALUES (?, ?, ?, ?, ?, ?, 0)',
        [color, displayName, now, now, deviceId, localSeq],
      );
      return;
    }
    await writeSyncedRow(
      tx,
      deviceId,
      { table: 'color_names', where: 'color = ?', params: [color] },
      { form: 'revive-unguarded', trash: 'restore', now, set: { sql: 'display_name = ?', params: [displayName] } },
    );
  });
}

/** Removes the user's name (tombstones a live row); nothing happens without one. */
export async function tombstoneColorName(adapter: TransactionAccess, deviceId: string, color: ColorKey): Promise<void> {
  await runInTransaction(adapter, async (tx) => {
    await writeSyncedRow(
      tx,
      deviceId,
      { table: 'color_names', where: 'color = ?', params: [color] },
      { form: 'read-first', trash: 'delete', columns: [], set: () => ({ sql: '', params: [] }) },
    );
  });
}

/** The live names, by colour key. */
export async function listColorNames(adapter: SqlStatements): Promise<ColorName[]> {
  const rows = await adapter.select(`SELECT ${COLUMNS} FROM color_names WHERE is_deleted = 0 ORDER BY color ASC`);
  return rows.map(colorNameOfRow);
}
