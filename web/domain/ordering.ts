// Manual order of rows by an integer position, POSITION_STEP apart. A move places the row at the
// midpoint of its new neighbours; when there is no room left between them the whole ordered set
// is renumbered first, keeping its visible order.

import type { TransactionAccess } from '../platform/adapter/types';
import { writeSyncedRow, type SyncedRowWrite } from './db/syncedRows';
import { runInTransaction, type TransactionContext } from './db/transaction';

const POSITION_STEP = 1000;

/** One ordered set of rows. `table`, `idColumn` and `scopeSql` are repository constants. */
export interface OrderingScope {
  readonly table: string;
  readonly idColumn: string;
  /** The WHERE text that selects the set. */
  readonly scopeSql: string;
  /** "ascending": smaller positions first; "descending": larger positions first. */
  readonly direction: 'ascending' | 'descending';
}

const TAG = 'domain/ordering';

/** The position for a new row: after the largest of the scope. */
export async function nextPosition(tx: TransactionContext, scope: OrderingScope): Promise<number> {
  const rows = await tx.select(`SELECT MAX(position) AS max_position FROM ${scope.table} WHERE ${scope.scopeSql}`);
  const max = rows[0]?.['max_position'];
  return typeof max === 'number' ? max + POSITION_STEP : POSITION_STEP;
}

async function readPosition(tx: TransactionContext, scope: OrderingScope, id: string): Promise<number> {
  const rows = await tx.select(`SELECT position FROM ${scope.table} WHERE ${scope.idColumn} = ?`, [id]);
  const position = rows[0]?.['position'];
  if (typeof position !== 'number') throw new Error(`${TAG}: ${scope.table} row ${id} not found while reading its position`);
  return position;
}

/** Writes a live row's position with fresh sync stamps; a trashed row is never repositioned. */
function writePosition(
  tx: TransactionContext,
  scope: OrderingScope,
  deviceId: string,
  id: string,
  position: number,
): Promise<SyncedRowWrite | null> {
  return writeSyncedRow(
    tx,
    deviceId,
    { table: scope.table, where: `${scope.idColumn} = ?`, params: [id] },
    { form: 'where', trash: 'none', set: { sql: 'position = ?', params: [position] } },
  );
}

/** `candidate`, moved by `step` (which may be negative) until no row of the scope holds it. */
async function firstFreePosition(tx: TransactionContext, scope: OrderingScope, candidate: number, step: number): Promise<number> {
  const rows = await tx.select(`SELECT position FROM ${scope.table} WHERE ${scope.scopeSql}`);
  const taken = new Set(rows.map((row) => row['position']));
  let position = candidate;
  while (taken.has(position)) position += step;
  return position;
}

/** Gives the scope the positions 1000, 2000, … in its visible order. */
async function renumberPositions(tx: TransactionContext, scope: OrderingScope, deviceId: string): Promise<void> {
  const order = scope.direction === 'ascending' ? 'ASC' : 'DESC';
  const rows = await tx.select(`SELECT ${scope.idColumn} AS id FROM ${scope.table} WHERE ${scope.scopeSql} ORDER BY position ${order}`);
  const n = rows.length;
  for (const [index, row] of rows.entries()) {
    const id = row['id'];
    if (typeof id !== 'string') throw new Error(`${TAG}: renumber encountered a ${scope.table} row with no id`);
    const position = scope.direction === 'ascending' ? (index + 1) * POSITION_STEP : (n - index) * POSITION_STEP;
    await writePosition(tx, scope, deviceId, id, position);
  }
}

/**
 * Moves `id` so that `beforeId` stands just before it and `afterId` just after it in the visible
 * order, in a transaction of its own. `afterWrite` runs inside that transaction once the position
 * is written (to report a change).
 */
export async function moveBetween(
  adapter: TransactionAccess,
  scope: OrderingScope,
  deviceId: string,
  id: string,
  beforeId: string | null,
  afterId: string | null,
  afterWrite?: (tx: TransactionContext) => void | Promise<void>,
): Promise<void> {
  if (beforeId === null && afterId === null) return;
  await runInTransaction(adapter, async (tx) => {
    const s = scope.direction === 'ascending' ? -POSITION_STEP : POSITION_STEP;
    let position: number;
    if (beforeId === null && afterId !== null) {
      position = await firstFreePosition(tx, scope, (await readPosition(tx, scope, afterId)) + s, s);
    } else if (afterId === null && beforeId !== null) {
      position = await firstFreePosition(tx, scope, (await readPosition(tx, scope, beforeId)) - s, -s);
    } else {
      const before = beforeId as string;
      const after = afterId as string;
      let a = await readPosition(tx, scope, before);
      let b = await readPosition(tx, scope, after);
      position = Math.floor((a + b) / 2);
      if (position === a || position === b) {
        await renumberPositions(tx, scope, deviceId);
        a = await readPosition(tx, scope, before);
        b = await readPosition(tx, scope, after);
        position = Math.floor((a + b) / 2);
      }
    }
    await writePosition(tx, scope, deviceId, id, position);
    if (afterWrite) await afterWrite(tx);
  });
}

export interface MoveNeighbours {
  readonly beforeId: string | null;
  readonly afterId: string | null;
}

/** The neighbours for a move one step up or down in a visible order; null when it cannot move. */
export function moveNeighbours(order: readonly string[], id: string, direction: 'up' | 'down'): MoveNeighbours | null {
  const index = order.indexOf(id);
  if (index < 0) return null;
  if (direction === 'up') {
    if (index === 0) return null;
    return { beforeId: order[index - 2] ?? null, afterId: order[index - 1] ?? null };
  }
  if (index === order.length - 1) return null;
  return { beforeId: order[index + 1] ?? null, afterId: order[index + 2] ?? null };
}
