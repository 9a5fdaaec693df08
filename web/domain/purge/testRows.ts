// Rows for the purge and clean-up tests, written straight into the schema (no repository), so the
// tests see exactly the state they set up.

import type { PlatformAdapter, SqlValue } from '../../platform/adapter/types';
import { freshId } from '../../test/fixtures';
import type { EntityKind } from '../db/entityKind';

export interface EntityFields {
  readonly id?: string;
  readonly parentId?: string | null;
  readonly trashedAt?: number | null;
  readonly color?: string;
  readonly body?: string;
  readonly title?: string | null;
  readonly conflictCopy?: boolean;
  readonly now?: number;
}

/** Inserts a note, task or drawing (live, or in the trash with `trashedAt`). */
export async function insertEntity(adapter: PlatformAdapter, kind: EntityKind, fields: EntityFields = {}): Promise<string> {
  const id = fields.id ?? freshId(kind);
  const now = fields.now ?? Date.now();
  const trashed = fields.trashedAt !== undefined && fields.trashedAt !== null;
  const drawing = kind === 'drawing';
  const values: SqlValue[] = [
    id,
    kind,
    kind === 'task' ? null : (fields.title ?? `${kind} ${id}`),
    fields.body ?? (kind === 'drawing' ? '' : `body of ${id}`),
    fields.color ?? 'default',
    fields.parentId ?? null,
    kind === 'task' ? 0 : null,
    trashed ? 1 : 0,
    trashed ? (fields.trashedAt as number) : null,
    fields.conflictCopy ? 1 : 0,
    now,
    now,
    drawing ? 1 : null,
    drawing ? 'default' : null,
    drawing ? 640 : null,
    drawing ? 480 : null,
    drawing ? 'capture' : null,
  ];
  await adapter.execute(
    `INSERT INTO entities (id, kind, title, body, color, parent_id, t_is_done, is_deleted, deleted_at, is_conflict_copy,
       created_at, updated_at, device_id, local_seq, d_has_backdrop, d_background, d_width, d_height, d_origin)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'test-device', 7, ?, ?, ?, ?, ?)`,
    values,
  );
  return id;
}

export async function trashEntity(adapter: PlatformAdapter, id: string, at: number = Date.now()): Promise<void> {
  await adapter.execute('UPDATE entities SET is_deleted = 1, deleted_at = ? WHERE id = ?', [at, id]);
}

export async function restoreEntity(adapter: PlatformAdapter, id: string): Promise<void> {
  await adapter.execute('UPDATE entities SET is_deleted = 0, deleted_at = NULL WHERE id = ?', [id]);
}

const stamps = (updatedAt: number, deleted: boolean): SqlValue[] => [updatedAt, updatedAt, deleted ? 1 : 0, deleted ? updatedAt : null];

/** A tag, live or tombstoned at `deletedAt` (its `updated_at` is the time of the deletion). */
export async function insertTag(adapter: PlatformAdapter, fields: { id?: string; deletedAt?: number } = {}): Promise<string> {
  const id = fields.id ?? freshId('tag');
  const deleted = fields.deletedAt !== undefined;
  await adapter.execute(
    `INSERT INTO tags (id, name, created_at, updated_at, is_deleted, deleted_at, device_id, local_seq) VALUES (?, ?, ?, ?, ?, ?, 'test-device', 1)`,
    [id, `name ${id}`, ...stamps(fields.deletedAt ?? Date.now(), deleted)],
  );
  return id;
}

export async function insertEntityTag(
  adapter: PlatformAdapter,
  entityId: string,
  tagId: string,
  fields: { deletedAt?: number } = {},
): Promise<void> {
  await adapter.execute(
    `INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, is_deleted, deleted_at, device_id, local_seq) VALUES (?, ?, ?, ?, ?, ?, 'test-device', 1)`,
    [entityId, tagId, ...stamps(fields.deletedAt ?? Date.now(), fields.deletedAt !== undefined)],
  );
}

export async function insertSavedFilter(adapter: PlatformAdapter, fields: { id?: string; deletedAt?: number } = {}): Promise<string> {
  const id = fields.id ?? freshId('filter');
  await adapter.execute(
    `INSERT INTO saved_filters (id, name, created_at, updated_at, is_deleted, deleted_at, device_id, local_seq) VALUES (?, ?, ?, ?, ?, ?, 'test-device', 1)`,
    [id, `filter ${id}`, ...stamps(fields.deletedAt ?? Date.now(), fields.deletedAt !== undefined)],
  );
  return id;
}

export async function insertSavedFilterTag(
  adapter: PlatformAdapter,
  filterId: string,
  tagId: string,
  fields: { deletedAt?: number } = {},
): Promise<void> {
  await adapter.execute(
    `INSERT INTO saved_filter_tags (filter_id, tag_id, created_at, updated_at, is_deleted, deleted_at, device_id, local_seq) VALUES (?, ?, ?, ?, ?, ?, 'test-device', 1)`,
    [filterId, tagId, ...stamps(fields.deletedAt ?? Date.now(), fields.deletedAt !== undefined)],
  );
}

export async function insertSavedFilterColor(
  adapter: PlatformAdapter,
  filterId: string,
  color: string,
  fields: { deletedAt?: number } = {},
): Promise<void> {
  await adapter.execute(
    `INSERT INTO saved_filter_colors (filter_id, color, created_at, updated_at, is_deleted, deleted_at, device_id, local_seq) VALUES (?, ?, ?, ?, ?, ?, 'test-device', 1)`,
    [filterId, color, ...stamps(fields.deletedAt ?? Date.now(), fields.deletedAt !== undefined)],
  );
}

export async function insertPinnedColor(adapter: PlatformAdapter, color: string, fields: { deletedAt?: number } = {}): Promise<void> {
  await adapter.execute(
    `INSERT INTO pinned_colors (color, position, created_at, updated_at, is_deleted, deleted_at, device_id, local_seq) VALUES (?, 1000, ?, ?, ?, ?, 'test-device', 1)`,
    [color, ...stamps(fields.deletedAt ?? Date.now(), fields.deletedAt !== undefined)],
  );
}

export async function insertColorName(adapter: PlatformAdapter, color: string, fields: { deletedAt?: number } = {}): Promise<void> {
  await adapter.execute(
    `INSERT INTO color_names (color, display_name, created_at, updated_at, is_deleted, deleted_at, device_id, local_seq) VALUES (?, 'name', ?, ?, ?, ?, 'test-device', 1)`,
    [color, ...stamps(fields.deletedAt ?? Date.now(), fields.deletedAt !== undefined)],
  );
}

export async function insertNoteLink(adapter: PlatformAdapter, sourceId: string, targetId: string | null, title: string): Promise<void> {
  await adapter.execute('INSERT INTO note_links (source_note_id, target_note_id, target_title_raw, created_at) VALUES (?, ?, ?, ?)', [
    sourceId,
    targetId,
    title,
    Date.now(),
  ]);
}

export async function insertAnnotation(adapter: PlatformAdapter, drawingId: string, fields: { deletedAt?: number } = {}): Promise<string> {
  const id = freshId('annotation');
  await adapter.execute(
    `INSERT INTO drawing_annotations (id, drawing_id, type, geometry, created_at, updated_at, is_deleted, deleted_at, device_id, local_seq)
     VALUES (?, ?, 'rect', '{}', ?, ?, ?, ?, 'test-device', 1)`,
    [id, drawingId, ...stamps(fields.deletedAt ?? Date.now(), fields.deletedAt !== undefined)],
  );
  return id;
}

export async function insertExportRecord(adapter: PlatformAdapter, drawingId: string, folder: string, fileName: string): Promise<void> {
  await adapter.execute('INSERT INTO drawing_export_files (drawing_id, folder, file_name) VALUES (?, ?, ?)', [drawingId, folder, fileName]);
}

/** The number of rows `sql` counts (its first column). */
export async function count(adapter: PlatformAdapter, sql: string, params: readonly SqlValue[] = []): Promise<number> {
  const rows = await adapter.select(sql, params);
  const first = rows[0];
  return first === undefined ? 0 : Number(Object.values(first)[0] ?? 0);
}

export interface RecordedStatement {
  readonly sql: string;
  readonly params: readonly SqlValue[];
}

/**
 * The same adapter (same host, same window, same events) with every in-transaction statement
 * recorded; `fail` may refuse one before it reaches the host.
 */
export function recordingAdapter<A extends PlatformAdapter>(
  adapter: A,
  fail?: (sql: string) => boolean,
): { adapter: A; statements: RecordedStatement[] } {
  const statements: RecordedStatement[] = [];
  const wrapped = Object.create(adapter) as A;
  wrapped.executeInTransaction = async (handle, sql, params = []) => {
    statements.push({ sql, params });
    if (fail?.(sql)) throw new Error(`refused for the test: ${sql}`);
    return adapter.executeInTransaction(handle, sql, params);
  };
  wrapped.selectInTransaction = async (handle, sql, params = []) => {
    statements.push({ sql, params });
    return adapter.selectInTransaction(handle, sql, params);
  };
  return { adapter: wrapped, statements };
}
