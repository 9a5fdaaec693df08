// The rules every repository writes synchronised rows by: every change sets `updated_at`,
// `device_id` and a fresh `local_seq`; deletion is first a soft one (`is_deleted`, `deleted_at`);
// archive and done keep a flag-and-stamp pair. `writeSyncedRow` is the one UPDATE path for such rows.

import type { Row, SqlValue } from '../../platform/adapter/types';
import type { TransactionContext } from './transaction';

// --- rows to records --------------------------------------------------------------------------

const camelKeys = new Map<string, string>();

function camelKey(key: string): string {
  let camel = camelKeys.get(key);
  if (camel === undefined) {
    camel = key.replace(/_([a-z0-9])/g, (_m, c: string) => c.toUpperCase());
    camelKeys.set(key, camel);
  }
  return camel;
}

/** The row with camelCase keys (`local_seq` → `localSeq`); values are not converted. */
export function toCamelRow(row: Row): Record<string, Row[string]> {
  const out: Record<string, Row[string]> = {};
  for (const key of Object.keys(row)) out[camelKey(key)] = row[key] ?? null;
  return out;
}

// --- id lists ---------------------------------------------------------------------------------

/** The most ids one statement binds. */
const ID_CHUNK_SIZE = 500;

/** Calls `step` with consecutive slices of at most 500 ids, awaiting each. */
export async function forEachChunk<T>(ids: readonly T[], step: (chunk: T[]) => Promise<unknown> | unknown): Promise<void> {
  for (let start = 0; start < ids.length; start += ID_CHUNK_SIZE) {
    await step(ids.slice(start, start + ID_CHUNK_SIZE));
  }
}

/**
 * The values of one JSON array parameter as a list for "IN": a statement over any number of ids
 * binds them as one text (`idsParam`), never as one parameter each.
 */
export const IDS_IN_PARAM = '(SELECT value FROM json_each(?))';

/** The parameter `IDS_IN_PARAM` reads. */
export function idsParam(ids: readonly string[]): string {
  return JSON.stringify(ids);
}

/**
 * The n-th item of the array in `value`, the column of `json_each`: a list of tuples travels as one
 * JSON array parameter of arrays, read with one `jsonItem` per field.
 */
export const jsonItem = (n: number) => `json_extract(value, '$[${n}]')`;

/** "?, ?, ?" for `count` parameters. */
export function placeholders(count: number): string {
  return Array.from({ length: count }, () => '?').join(', ');
}

// --- payloads ---------------------------------------------------------------------------------

export type TrashMode = 'delete' | 'restore' | 'none';

interface LifecycleRequest {
  readonly archived?: boolean;
  readonly done?: boolean;
}

export interface SyncPayload {
  /** A SET fragment ("" for none). */
  readonly sql: string;
  readonly params: readonly SqlValue[];
  readonly lifecycle?: LifecycleRequest;
}

interface Fragment {
  readonly sql: string;
  readonly params: SqlValue[];
}

const LIFECYCLE_PAIRS = [
  { name: 'archived', flag: 'is_archived', stamp: 'archived_at' },
  { name: 'done', flag: 't_is_done', stamp: 'done_at' },
] as const;

/** The SET fragments of a lifecycle request, archived before done. */
function lifecycleStamps(request: LifecycleRequest | undefined, now: number): Fragment {
  const parts: string[] = [];
  const params: SqlValue[] = [];
  for (const pair of LIFECYCLE_PAIRS) {
    const wanted = request?.[pair.name];
    if (wanted === undefined) continue;
    if (wanted) {
      parts.push(`${pair.flag} = 1, ${pair.stamp} = CASE WHEN ${pair.flag} = 1 THEN ${pair.stamp} ELSE ? END`);
      params.push(now);
    } else {
      parts.push(`${pair.flag} = 0, ${pair.stamp} = NULL`);
    }
  }
  return { sql: parts.join(', '), params };
}

/** Pinning takes a row out of the archive. */
export function pinPayload(pinned: boolean): SyncPayload {
  return pinned ? { sql: 'is_pinned = 1', params: [], lifecycle: { archived: false } } : { sql: 'is_pinned = 0', params: [] };
}

/** Archiving unpins. */
export function archivePayload(archived: boolean): SyncPayload {
  return archived
    ? { sql: 'is_pinned = 0', params: [], lifecycle: { archived: true } }
    : { sql: '', params: [], lifecycle: { archived: false } };
}

function trashFragment(mode: TrashMode, now: number): { set: Fragment; guard: string } {
  switch (mode) {
    case 'delete':
      return { set: { sql: 'is_deleted = 1, deleted_at = ?', params: [now] }, guard: 'is_deleted = 0' };
    case 'restore':
      return { set: { sql: 'is_deleted = 0, deleted_at = NULL', params: [] }, guard: 'is_deleted = 1' };
    case 'none':
      return { set: { sql: '', params: [] }, guard: 'is_deleted = 0' };
  }
}

// --- the write --------------------------------------------------------------------------------

export interface SyncedRowTarget {
  /** A table name of the repository (a constant, never a value). */
  readonly table: string;
  /** The key condition, e.g. "id = ?". */
  readonly where: string;
  readonly params: readonly SqlValue[];
}

interface CommonOptions {
  readonly trash?: TrashMode;
  readonly now?: number;
}

interface ReadFirstOptions extends CommonOptions {
  readonly form: 'read-first';
  readonly columns?: readonly string[];
  readonly set: (row: Row) => SyncPayload | null;
}

interface DirectOptions extends CommonOptions {
  readonly form: 'where' | 'revive-unguarded';
  readonly set?: SyncPayload;
}

export type WriteSyncedRowOptions = ReadFirstOptions | DirectOptions;

export interface SyncedRowWrite {
  readonly updatedAt: number;
  readonly deviceId: string;
  readonly localSeq: number;
  readonly rowsAffected: number;
  /** The row read by "read-first"; an empty object for the other forms. */
  readonly row: Row;
}

/**
 * Writes one keyed row with fresh sync stamps. "read-first" reads the row (in the right trash
 * state) and lets `set` decide; "where" guards the UPDATE by the trash state; "revive-unguarded"
 * writes the row whatever its trash state. Answers null when "read-first" has nothing to write.
 */
export async function writeSyncedRow(
  tx: TransactionContext,
  deviceId: string,
  target: SyncedRowTarget,
  options: WriteSyncedRowOptions,
): Promise<SyncedRowWrite | null> {
  const now = options.now ?? Date.now();
  const trashMode = options.trash ?? 'none';
  const trash = trashFragment(trashMode, now);

  let payload: SyncPayload | undefined;
  let row: Row = {};
  if (options.form === 'read-first') {
    const columns = options.columns && options.columns.length > 0 ? options.columns.join(', ') : '1';
    const rows = await tx.select(`SELECT ${columns} FROM ${target.table} WHERE ${target.where} AND ${trash.guard}`, target.params);
    const found = rows[0];
    if (found === undefined) return null;
    const decided = options.set(found);
    if (decided === null) return null;
    payload = decided;
    row = found;
  } else {
    payload = options.set;
  }

  const set = setList(payload, trash.set, now);
  if (set === null) {
    throw new Error(
      `[writeSyncedRow] empty SET for \`${target.table}\` WHERE ${target.where} (params ${JSON.stringify(target.params)}, ` +
        `form '${options.form}', trash 'none'): the caller passed no payload, no lifecycle transition, and the trash mode ` +
        'brings no SET fragment. A bare bump of updated_at/device_id/local_seq is refused — it would ship an unchanged row ' +
        "to sync. Nothing to write → return null from `set` ('read-first') or do not call the writer ('where').",
    );
  }

  const localSeq = await tx.nextLocalSeq();
  const guard = options.form === 'where' ? ` AND ${trash.guard}` : '';
  const sql = `UPDATE ${target.table} SET ${set.sql}, updated_at = ?, device_id = ?, local_seq = ? WHERE ${target.where}${guard}`;
  const params: SqlValue[] = [...set.params, now, deviceId, localSeq, ...target.params];
  const result = await tx.execute(sql, params);
  return { updatedAt: now, deviceId, localSeq, rowsAffected: result.rowsAffected, row };
}

/** The SET list of a payload, its lifecycle stamps and a trash fragment, or null when all are empty. */
function setList(payload: SyncPayload | undefined, trash: Fragment, now: number): Fragment | null {
  const lifecycle = lifecycleStamps(payload?.lifecycle, now);
  const fragments = [payload?.sql ?? '', lifecycle.sql, trash.sql].filter((part) => part !== '');
  if (fragments.length === 0) return null;
  return { sql: fragments.join(', '), params: [...(payload?.params ?? []), ...lifecycle.params, ...trash.params] };
}

// --- many rows at once --------------------------------------------------------------------------

export interface SyncedRowsTarget {
  /** A table name of the repository with a text key column `id` (a constant, never a value). */
  readonly table: string;
  /** A condition every written row meets besides its id, e.g. "kind = 'note'" (constant text). */
  readonly where: string;
  readonly params: readonly SqlValue[];
  /** The keys of the rows, each once. */
  readonly ids: readonly string[];
}

export interface SyncedRowsOptions {
  readonly trash?: TrashMode;
  readonly now?: number;
  readonly set?: SyncPayload;
}

/**
 * Writes many keyed rows in one statement, as `writeSyncedRow` of the form "where" would write
 * each of them in turn: one time of the write, the guard of the trash mode, and for the row of the
 * n-th id the n-th of as many fresh local sequence numbers as there are ids (taken also for ids
 * that match no row). The ids travel as one JSON array parameter. Answers the ids whose row
 * changed, in the order of `ids`.
 */
export async function writeSyncedRows(
  tx: TransactionContext,
  deviceId: string,
  target: SyncedRowsTarget,
  options: SyncedRowsOptions,
): Promise<string[]> {
  if (target.ids.length === 0) return [];
  const now = options.now ?? Date.now();
  const trash = trashFragment(options.trash ?? 'none', now);
  const set = setList(options.set, trash.set, now);
  if (set === null) {
    throw new Error(
      `[writeSyncedRows] empty SET for \`${target.table}\` WHERE ${target.where}: the caller passed no payload, no lifecycle ` +
        'transition, and the trash mode brings no SET fragment. A bare bump of updated_at/device_id/local_seq is refused — it ' +
        'would ship unchanged rows to sync.',
    );
  }
  const firstSeq = await tx.nextLocalSeqs(target.ids.length);
  const { table } = target;
  // The list is materialised first so that the rows are found by their key, one lookup per id: on
  // json_each itself the planner would rather walk the table and scan the list for every row.
  const rows = await tx.select(
    'WITH batch AS MATERIALIZED (SELECT key, value FROM json_each(?)) ' +
      `UPDATE ${table} SET ${set.sql}, updated_at = ?, device_id = ?, local_seq = ? + batch.key ` +
      `FROM batch WHERE ${table}.id = batch.value AND ${target.where} AND ${trash.guard} RETURNING ${table}.id AS id`,
    [idsParam(target.ids), ...set.params, now, deviceId, firstSeq, ...target.params],
  );
  const changed = new Set(rows.map((row) => row['id']));
  return target.ids.filter((id) => changed.has(id));
}
