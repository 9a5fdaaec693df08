// Small helpers for data-layer tests on the real host.

import type { PlatformAdapter, SqlValue } from '../platform/adapter/types';

let counter = 0;

/** A fresh id, unique within the test run. */
export function freshId(prefix = 'id'): string {
  counter += 1;
  return `${prefix}-${Date.now().toString(36)}-${counter}`;
}

/** Inserts a live note entity row directly (no repository), answering its id. */
export async function insertNoteRow(
  adapter: PlatformAdapter,
  fields: { id?: string; body?: string; title?: string | null; now?: number; position?: number; pinned?: boolean; archived?: boolean } = {},
): Promise<string> {
  const id = fields.id ?? freshId('note');
  const now = fields.now ?? Date.now();
  const values: SqlValue[] = [
    id,
    fields.title ?? null,
    fields.body ?? '',
    fields.pinned ? 1 : 0,
    fields.archived ? 1 : 0,
    fields.archived ? now : null,
    fields.position ?? 0,
    now,
    now,
  ];
  await adapter.execute(
    `INSERT INTO entities (id, kind, title, body, is_pinned, is_archived, archived_at, position, created_at, updated_at, device_id, local_seq)
     VALUES (?, 'note', ?, ?, ?, ?, ?, ?, ?, ?, 'test-device', 0)`,
    values,
  );
  return id;
}

/** Every event an adapter's window receives, by name, in order. */
export function recordEvents(adapter: PlatformAdapter, names: readonly string[]): { name: string; payload: unknown }[] {
  const seen: { name: string; payload: unknown }[] = [];
  for (const name of names) adapter.onEvent(name, (payload) => seen.push({ name, payload }));
  return seen;
}
