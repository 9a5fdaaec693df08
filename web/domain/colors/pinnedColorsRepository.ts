// Colours pinned in the sidebar, in the user's order. A colour is pinned while its row is live;
// unpinning tombstones the row and pinning again revives the same row at the end. Writes report
// nothing, so no window is told; other windows see the change when they next load the list.

import type { Row, SqlStatements, TransactionAccess } from '../../platform/adapter/types';
import { toCamelRow, writeSyncedRow } from '../db/syncedRows';
import { runInTransaction } from '../db/transaction';
import { moveBetween, nextPosition, type OrderingScope } from '../ordering';
import type { ColorKey } from './colorKeys';

/** The pinned colours, smaller positions first. */
const PINNED_COLORS_SCOPE: OrderingScope = {
  table: 'pinned_colors',
  idColumn: 'color',
  scopeSql: 'is_deleted = 0',
  direction: 'ascending',
};

const COLUMNS = 'color, position, created_at, updated_at, device_id, local_seq, is_deleted';

export interface PinnedColor {
  readonly color: ColorKey;
  readonly position: number;
  readonly createdAt: number;
  readonly updatedAt: number;
  readonly deviceId: string;
  readonly localSeq: number;
  readonly isDeleted: boolean;
}

function pinnedColorOfRow(row: Row): PinnedColor {
  const r = toCamelRow(row);
  return {
    color: r['color'] as ColorKey,
    position: r['position'] as number,
    createdAt: r['createdAt'] as number,
    updatedAt: r['updatedAt'] as number,
    deviceId: r['deviceId'] as string,
    localSeq: r['localSeq'] as number,
    isDeleted: r['isDeleted'] === 1,
  };
}

/** Pins a colour after every pinned one; a colour already pinned moves to the end. */
export async function pinColorAtEnd(adapter: TransactionAccess, deviceId: string, color: ColorKey): Promise<void> {
  await runInTransaction(adapter, async (tx) => {
    const position = await nextPosition(tx, PINNED_COLORS_SCOPE);
    const now = Date.now();
    const existing = await tx.select('SELECT 1 FROM pinned_colors WHERE color = ?', [color]);
    if (existing.length === 0) {
      const localSeq = await tx.nextLocalSeq();
      await tx.execute(
        'INSERT INTO pinned_colors (color, position, created_at, updated_at, device_id, local_seq, is_deleted) VALUES (?, ?, ?, ?, ?, ?, 0)',
        [color, position, now, now, deviceId, localSeq],
      );
      return;
    }
    await writeSyncedRow(
      tx,
      deviceId,
      { table: 'pinned_colors', where: 'color = ?', params: [color] },
      { form: 'revive-unguarded', trash: 'restore', now, set: { sql: 'position = ?', params: [position] } },
    );
  });
}

/** Unpins a colour (tombstones its live row); an unpinned colour is left alone. */
export async function tombstonePinnedColor(adapter: TransactionAccess, deviceId: string, color: ColorKey): Promise<void> {
  await runInTransaction(adapter, async (tx) => {
    await writeSyncedRow(
      tx,
      deviceId,
      { table: 'pinned_colors', where: 'color = ?', params: [color] },
      { form: 'read-first', trash: 'delete', columns: [], set: () => ({ sql: '', params: [] }) },
    );
  });
}

/** Moves a pinned colour between its new pinned neighbours (either may be null). */
export async function movePinnedColor(
  adapter: TransactionAccess,
  deviceId: string,
  color: ColorKey,
  beforeColor: ColorKey | null,
  afterColor: ColorKey | null,
): Promise<void> {
  await moveBetween(adapter, PINNED_COLORS_SCOPE, deviceId, color, beforeColor, afterColor);
}

export async function listPinnedColors(adapter: SqlStatements): Promise<PinnedColor[]> {
  const rows = await adapter.select(`SELECT ${COLUMNS} FROM pinned_colors WHERE is_deleted = 0 ORDER BY position ASC`);
  return rows.map(pinnedColorOfRow);
}

/** The colours of notes outside the trash (archived notes and conflict copies included), in no order. */
export async function listNoteColorsInUse(adapter: SqlStatements): Promise<ColorKey[]> {
  const rows = await adapter.select("SELECT DISTINCT color FROM entities WHERE kind = 'note' AND is_deleted = 0");
  const colors: ColorKey[] = [];
  for (const row of rows) {
    const color = row['color'];
    if (typeof color === 'string') colors.push(color as ColorKey);
  }
  return colors;
}
