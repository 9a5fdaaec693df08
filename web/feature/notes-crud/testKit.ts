// Helpers for the notes tests on the real host: direct row reads and inserts, an adapter wrapper
// that records its statements (and how many values each binds), and event recorders that can be
// removed.

import type { PlatformAdapter, Row, SqlValue } from '../../platform/adapter/types';

export const DEVICE = 'device-notes-test';

let counter = 0;
/** A fresh text, unique within the run (for ids and titles that must not meet other tests'). */
export function fresh(prefix: string): string {
  counter += 1;
  return `${prefix}-${counter}-${Math.random().toString(36).slice(2, 8)}`;
}

export async function entityRow(adapter: PlatformAdapter, id: string): Promise<Row | undefined> {
  const rows = await adapter.select('SELECT * FROM entities WHERE id = ?', [id]);
  return rows[0];
}

export async function localSeqCounter(adapter: PlatformAdapter): Promise<number> {
  const rows = await adapter.select("SELECT value FROM meta WHERE key = 'local_seq_counter'");
  return Number(rows[0]?.['value'] ?? 0);
}

export async function insertTag(adapter: PlatformAdapter, id = fresh('tag')): Promise<string> {
  await adapter.execute(
    "INSERT INTO tags (id, name, created_at, updated_at, device_id, local_seq) VALUES (?, ?, 1, 1, 'other-device', 0)",
    [id, id],
  );
  return id;
}

export async function insertSavedFilter(adapter: PlatformAdapter, id = fresh('filter')): Promise<string> {
  await adapter.execute(
    "INSERT INTO saved_filters (id, name, created_at, updated_at, device_id, local_seq) VALUES (?, ?, 1, 1, 'other-device', 0)",
    [id, id],
  );
  return id;
}

export async function insertTask(adapter: PlatformAdapter, parentId: string | null, id = fresh('task')): Promise<string> {
  await adapter.execute(
    "INSERT INTO entities (id, kind, body, parent_id, t_is_done, created_at, updated_at, device_id, local_seq) VALUES (?, 'task', 'do', ?, 0, 1, 1, 'other-device', 0)",
    [id, parentId],
  );
  return id;
}

/** Inserts `count` live notes in one statement; answers their ids in order. */
export async function insertManyNotes(adapter: PlatformAdapter, count: number, prefix = fresh('bulk')): Promise<string[]> {
  await adapter.execute(
    'WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ' +
      'INSERT INTO entities (id, kind, title, body, created_at, updated_at, device_id, local_seq) ' +
      "SELECT ? || '-' || printf('%05d', i), 'note', 'Bulk', 'Bulk', 1, 1, 'other-device', 0 FROM n",
    [count, prefix],
  );
  return Array.from({ length: count }, (_, i) => `${prefix}-${String(i + 1).padStart(5, '0')}`);
}

/** Sets a note's times back, so that the next write's time differs from its creation time. */
export async function age(adapter: PlatformAdapter, id: string, byMs = 60_000): Promise<void> {
  await adapter.execute('UPDATE entities SET created_at = created_at - ?, updated_at = updated_at - ? WHERE id = ?', [byMs, byMs, id]);
}

export interface Statement {
  readonly sql: string;
  readonly params: readonly SqlValue[];
}

/** The adapter, recording every statement it runs (inside transactions too). */
export function recordStatements(base: PlatformAdapter): { adapter: PlatformAdapter; statements: Statement[] } {
  const statements: Statement[] = [];
  const adapter = new Proxy(base, {
    get(target, key, receiver) {
      const value = Reflect.get(target, key, receiver) as unknown;
      if (typeof value !== 'function') return value;
      const call = (value as (...args: unknown[]) => unknown).bind(target);
      if (key === 'select' || key === 'execute') {
        return (sql: string, params: readonly SqlValue[] = []) => {
          statements.push({ sql, params });
          return call(sql, params);
        };
      }
      if (key === 'selectInTransaction' || key === 'executeInTransaction') {
        return (handle: number, sql: string, params: readonly SqlValue[] = []) => {
          statements.push({ sql, params });
          return call(handle, sql, params);
        };
      }
      return call;
    },
  });
  return { adapter, statements };
}

/** The adapter, with the number of values bound by its largest statement so far. */
export function countingBinds(base: PlatformAdapter): { adapter: PlatformAdapter; largest: () => number } {
  const { adapter, statements } = recordStatements(base);
  return { adapter, largest: () => Math.max(0, ...statements.map((statement) => statement.params.length)) };
}

/** Records the payloads of `name` events this window receives until `stop` is called. */
export function listen(adapter: PlatformAdapter, name: string): { payloads: unknown[]; stop: () => void } {
  const payloads: unknown[] = [];
  const stop = adapter.onEvent(name, (payload) => payloads.push(payload));
  return { payloads, stop };
}
