// Test fixtures for the search: notes written with plain INSERTs into `entities` and its full-text
// table (the full-text row takes the entity's rowid, as the notes repository writes it), tags and
// tag links, and a reader for query plans.

import type { PlatformAdapter, SqlValue } from '../../platform/adapter/types';

export interface NoteSeed {
  readonly id: string;
  readonly body: string;
  /** Default: the first non-blank line of the body, trimmed (null when there is none). */
  readonly title?: string | null;
  readonly pinned?: boolean;
  readonly archived?: boolean;
  /** Moved to the trash at this time. */
  readonly deletedAt?: number;
  readonly conflictOf?: string;
  /** Default: ten apart in the order of the seeds, starting at 1000. */
  readonly createdAt?: number;
  /** Default: one after `createdAt` (an edited note). */
  readonly updatedAt?: number;
  readonly position?: number;
  readonly color?: string;
  /** Ids of tags the note carries live; the tags are created when missing. */
  readonly tags?: readonly string[];
  /** Ids of tags the note carried once (tombstoned links). */
  readonly removedTags?: readonly string[];
}

function defaultTitle(body: string): string | null {
  const line = body.split('\n').find((candidate) => candidate.trim() !== '');
  return line === undefined ? null : line.trim();
}

let seedClock = 1000;

async function ensureTag(adapter: PlatformAdapter, tagId: string): Promise<void> {
  await adapter.execute(
    "INSERT OR IGNORE INTO tags (id, name, created_at, updated_at, device_id, local_seq) VALUES (?, ?, 1, 1, 'test-device', 1)",
    [tagId, tagId],
  );
}

async function linkTag(adapter: PlatformAdapter, noteId: string, tagId: string, removed: boolean): Promise<void> {
  await ensureTag(adapter, tagId);
  await adapter.execute(
    'INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at) ' +
      "VALUES (?, ?, 1, 1, 'test-device', 1, ?, ?)",
    [noteId, tagId, removed ? 1 : 0, removed ? 2 : null],
  );
}

/** Writes the notes, their full-text rows and their tag links. */
export async function seedNotes(adapter: PlatformAdapter, notes: readonly NoteSeed[]): Promise<void> {
  for (const note of notes) {
    seedClock += 10;
    const createdAt = note.createdAt ?? seedClock;
    const updatedAt = note.updatedAt ?? createdAt + 1;
    const title = note.title === undefined ? defaultTitle(note.body) : note.title;
    const archived = note.archived === true;
    const deleted = note.deletedAt !== undefined;
    const params: SqlValue[] = [
      note.id,
      title,
      note.body,
      note.color ?? 'default',
      note.pinned === true ? 1 : 0,
      archived ? 1 : 0,
      archived ? createdAt : null,
      deleted ? 1 : 0,
      note.deletedAt ?? null,
      note.position ?? 0,
      note.conflictOf === undefined ? 0 : 1,
      note.conflictOf ?? null,
      createdAt,
      updatedAt,
    ];
    const inserted = await adapter.execute(
      'INSERT INTO entities (id, kind, title, body, color, is_pinned, is_archived, archived_at, is_deleted, deleted_at, ' +
        'position, is_conflict_copy, conflict_of_id, created_at, updated_at, device_id, local_seq) ' +
        "VALUES (?, 'note', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'test-device', 1)",
      params,
    );
    await adapter.execute('INSERT INTO entities_note_fts (rowid, entity_id, title, body) VALUES (?, ?, ?, ?)', [
      inserted.lastInsertId,
      note.id,
      title,
      note.body,
    ]);
    for (const tagId of note.tags ?? []) await linkTag(adapter, note.id, tagId, false);
    for (const tagId of note.removedTags ?? []) await linkTag(adapter, note.id, tagId, true);
  }
}

export interface PlanRow {
  readonly id: number;
  readonly parent: number;
  readonly detail: string;
}

/** The rows of EXPLAIN QUERY PLAN for a statement. */
export async function queryPlan(adapter: PlatformAdapter, sql: string, params: readonly SqlValue[]): Promise<PlanRow[]> {
  const rows = await adapter.select(`EXPLAIN QUERY PLAN ${sql}`, params);
  return rows.map((row) => ({ id: Number(row['id']), parent: Number(row['parent']), detail: String(row['detail']) }));
}

/** The loops of the statement's outermost query, outer first. */
export function topLevelLoops(plan: readonly PlanRow[]): string[] {
  return plan.filter((row) => row.parent === 0 && /^(SCAN|SEARCH) /.test(row.detail)).map((row) => row.detail);
}
