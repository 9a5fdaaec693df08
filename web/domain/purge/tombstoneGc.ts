// The tombstone clean-up. Removing a link, a tag, a saved filter or a colour row leaves a tombstone
// (`is_deleted` = 1, `updated_at` = the time of the deletion) so that the change carries a time,
// a device and a sequence number. Thirty days later the clean-up deletes it for good, one short
// transaction per table. Trashed entities are never collected here (only a purge removes them),
// nor are annotation tombstones (they go with their drawing).

import type { PlatformAdapter, SqlValue } from '../../platform/adapter/types';
import { forEachChunk, placeholders } from '../db/syncedRows';
import { runInTransaction } from '../db/transaction';

const TOMBSTONE_RETENTION_DAYS = 30;
export const DAY_MS = 86_400_000;
export const TOMBSTONE_RETENTION_MS = TOMBSTONE_RETENTION_DAYS * DAY_MS;

/** Settings key: decimal milliseconds of the last successful clean-up started at boot. */
export const TOMBSTONE_GC_LAST_RUN_KEY = 'kelpa:tombstone-gc-last-run';
/** The boot runs the clean-up at most this often. */
const TOMBSTONE_GC_INTERVAL_MS = DAY_MS;

/** The most values one delete statement binds. */
const MAX_BOUND_VALUES = 500;

interface TombstoneDependent {
  readonly table: string;
  /** The dependent's column that holds the first key column of the collected row. */
  readonly column: string;
}

interface TombstoneTable {
  readonly table: string;
  readonly keyColumns: readonly string[];
  /** Rows that go with a collected row, live ones included. */
  readonly dependents: readonly TombstoneDependent[];
}

/** The tables the clean-up visits, in this order (links before the rows they name). */
const tombstoneGcTables: readonly TombstoneTable[] = [
  { table: 'entity_tags', keyColumns: ['entity_id', 'tag_id'], dependents: [] },
  { table: 'saved_filter_tags', keyColumns: ['filter_id', 'tag_id'], dependents: [] },
  { table: 'saved_filter_colors', keyColumns: ['filter_id', 'color'], dependents: [] },
  {
    table: 'tags',
    keyColumns: ['id'],
    dependents: [
      { table: 'entity_tags', column: 'tag_id' },
      { table: 'saved_filter_tags', column: 'tag_id' },
    ],
  },
  {
    table: 'saved_filters',
    keyColumns: ['id'],
    dependents: [
      { table: 'saved_filter_tags', column: 'filter_id' },
      { table: 'saved_filter_colors', column: 'filter_id' },
    ],
  },
  { table: 'pinned_colors', keyColumns: ['color'], dependents: [] },
  { table: 'color_names', keyColumns: ['color'], dependents: [] },
];

/** How many rows one delete-by-key statement covers: 250 for two-column keys, 500 for one. */
function rowsPerDelete(keyColumnCount: number): number {
  return Math.max(1, Math.floor(MAX_BOUND_VALUES / keyColumnCount));
}

async function collectTable(adapter: PlatformAdapter, gcTable: TombstoneTable, cutoff: number): Promise<void> {
  const keys = gcTable.keyColumns;
  await runInTransaction(adapter, async (tx) => {
    const rows = await tx.select(`SELECT ${keys.join(', ')} FROM ${gcTable.table} WHERE is_deleted = 1 AND updated_at <= ?`, [cutoff]);
    if (rows.length === 0) return;

    if (gcTable.dependents.length > 0) {
      const firstKeys = [...new Set(rows.map((row) => row[keys[0] as string]))].filter(
        (value): value is string | number => value !== null && value !== undefined,
      );
      for (const dependent of gcTable.dependents) {
        await forEachChunk(firstKeys, async (chunk) => {
          await tx.execute(`DELETE FROM ${dependent.table} WHERE ${dependent.column} IN (${placeholders(chunk.length)})`, chunk);
        });
      }
    }

    const rowMatch = `(${keys.map((column) => `${column} = ?`).join(' AND ')})`;
    const perStatement = rowsPerDelete(keys.length);
    for (let start = 0; start < rows.length; start += perStatement) {
      const slice = rows.slice(start, start + perStatement);
      const params: SqlValue[] = [];
      for (const row of slice) for (const column of keys) params.push(row[column] ?? null);
      await tx.execute(`DELETE FROM ${gcTable.table} WHERE ${slice.map(() => rowMatch).join(' OR ')}`, params);
    }
  });
}

/**
 * Deletes every tombstone that is at least 30 days old (its `updated_at` at most now minus 30
 * days). Each table is cleaned in its own transaction; a failure ends the run with its error and
 * leaves the tables already cleaned as they are. Nothing is reported, so no event is sent.
 */
export async function tombstoneGc(adapter: PlatformAdapter, now: number = Date.now()): Promise<void> {
  const cutoff = now - TOMBSTONE_RETENTION_MS;
  for (const gcTable of tombstoneGcTables) await collectTable(adapter, gcTable, cutoff);
}

/** The stored time of the last run, or null when it is absent or not a decimal integer. */
function lastRunOf(adapter: PlatformAdapter): number | null {
  const text = adapter.getSetting(TOMBSTONE_GC_LAST_RUN_KEY);
  if (text === null || !/^-?\d+$/.test(text.trim())) return null;
  const value = Number(text.trim());
  return Number.isSafeInteger(value) ? value : null;
}

/**
 * Whether the boot should run the clean-up: never run, an unreadable record, a run at least 24
 * hours ago, or a record from the future (the clock was set back since) all count as due — a
 * future record would otherwise keep the clean-up from ever running again.
 */
export function isTombstoneGcDue(adapter: PlatformAdapter, now: number = Date.now()): boolean {
  const last = lastRunOf(adapter);
  if (last === null) return true;
  if (last > now) return true;
  return now - last >= TOMBSTONE_GC_INTERVAL_MS;
}

function markTombstoneGcRun(adapter: PlatformAdapter, now: number = Date.now()): void {
  adapter.setSetting(TOMBSTONE_GC_LAST_RUN_KEY, String(Math.trunc(now)));
}

/**
 * The main page's boot step: when due, runs the clean-up and records the time at which it ended;
 * a failure is logged and leaves the record as it was, so the next start tries again. Never
 * rejects; the boot starts it without waiting.
 */
export async function runTombstoneGcIfDue(adapter: PlatformAdapter, clock: () => number = Date.now): Promise<boolean> {
  if (!isTombstoneGcDue(adapter, clock())) return false;
  try {
    await tombstoneGc(adapter, clock());
    markTombstoneGcRun(adapter, clock());
    return true;
  } catch (err) {
    console.error('tombstone GC failed', err);
    return false;
  }
}
