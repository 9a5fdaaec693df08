// Tags and the tag links of entities and saved filters. A tag's name is unique among live tags
// regardless of letter case; a deleted tag is a tombstone whose name is free again at once. Every
// write runs in one transaction of its own and reports a tags change, so that every window's tags
// store re-reads after "tags-changed".

import type { DataAccess, Row, SqlStatements, SqlValue, TransactionAccess } from '../../platform/adapter/types';
import { requireId } from '../../domain/db/ids';
import { forEachChunk, placeholders, toCamelRow, writeSyncedRow } from '../../domain/db/syncedRows';
import { runInTransaction } from '../../domain/db/transaction';
import { moveBetween, nextPosition, type OrderingScope } from '../../domain/ordering';
import { dropTagLinks, ENTITY_TAGS, moveTagLinks, writeLinks, type LinkSpec } from '../../domain/links/linkTables';

const TAG = 'feature/tags';

export interface Tag {
  readonly id: string;
  readonly name: string;
  readonly isPinned: boolean;
  readonly position: number | null;
  readonly createdAt: number;
  readonly updatedAt: number;
  readonly deviceId: string;
  readonly localSeq: number;
  readonly isDeleted: boolean;
}

/** The light list of tags for filter chips and hash-tag search. */
export interface TagChoice {
  readonly id: string;
  readonly name: string;
  readonly isPinned: boolean;
  readonly position: number | null;
}

export interface TagUsageCounts {
  readonly notes: number;
  readonly tasks: number;
  readonly drawings: number;
  /** Entities of any kind in the trash. */
  readonly trash: number;
}

/** One wanted state of one entity's tag: `assigned` true = the link must exist, false = it must not. */
export interface TagLinkChange {
  readonly entityId: string;
  readonly tagId: string;
  readonly assigned: boolean;
}

export type RenameTagResult =
  { readonly type: 'collision'; readonly targetTag: Tag } | { readonly type: 'gone' } | { readonly type: 'renamed'; readonly tag: Tag };

/** A new tag's name is already taken by a live tag (in any letter case). */
export class TagNameCollisionError extends Error {
  override readonly name = 'TagNameCollisionError';

  constructor(readonly attemptedName: string) {
    super(`${TAG}: a tag named "${attemptedName}" already exists`);
  }
}

const TAG_COLUMNS = 'id, name, is_pinned, position, created_at, updated_at, device_id, local_seq, is_deleted';

const TAG_COLUMNS_T = TAG_COLUMNS.split(', ')
  .map((column) => `t.${column}`)
  .join(', ');

const TAG_ORDER = 'ORDER BY is_pinned DESC, position ASC, name COLLATE NOCASE';
const TAG_ORDER_T = 'ORDER BY t.is_pinned DESC, t.position ASC, t.name COLLATE NOCASE';

/** The pinned tags, in the order the user sets by hand. */
const PINNED_TAGS_SCOPE: OrderingScope = {
  table: 'tags',
  idColumn: 'id',
  scopeSql: 'is_pinned = 1 AND is_deleted = 0',
  direction: 'ascending',
};

const TAG_KEY = 'id = ?';

function integerOrNull(value: Row[string] | undefined): number | null {
  return typeof value === 'number' ? value : null;
}

function toTag(row: Row): Tag {
  const r = toCamelRow(row);
  return {
    id: String(r['id']),
    name: String(r['name']),
    isPinned: r['isPinned'] === 1,
    position: integerOrNull(r['position']),
    createdAt: Number(r['createdAt']),
    updatedAt: Number(r['updatedAt']),
    deviceId: String(r['deviceId']),
    localSeq: Number(r['localSeq']),
    isDeleted: r['isDeleted'] === 1,
  };
}

function toTagChoice(row: Row): TagChoice {
  const r = toCamelRow(row);
  return { id: String(r['id']), name: String(r['name']), isPinned: r['isPinned'] === 1, position: integerOrNull(r['position']) };
}

/** The trimmed name; a missing or blank name is refused before any SQL runs. */
function validName(name: unknown): string {
  const trimmed = typeof name === 'string' ? name.trim() : '';
  if (trimmed === '') throw new Error(`${TAG}: name is required and cannot be empty`);
  return trimmed;
}

function checkTagId(id: unknown, what = 'tag id'): asserts id is string {
  requireId(TAG, what, id);
}

// --- names ------------------------------------------------------------------------------------

/**
 * The first live tag (other than `excludeId`) whose name equals `name` when both are lower-cased
 * by the locale-aware rule, or null.
 */
export async function findTagNameCollision(adapter: SqlStatements, name: string, excludeId?: string | null): Promise<Tag | null> {
  const exclude = excludeId !== undefined && excludeId !== null;
  const rows = await adapter.select(
    `SELECT ${TAG_COLUMNS} FROM tags WHERE is_deleted = 0${exclude ? ' AND id <> ?' : ''}`,
    exclude ? [excludeId] : [],
  );
  const wanted = name.toLocaleLowerCase();
  for (const row of rows) {
    if (typeof row['name'] === 'string' && row['name'].toLocaleLowerCase() === wanted) return toTag(row);
  }
  return null;
}

/** Creates an unpinned tag with the trimmed name; a taken name throws `TagNameCollisionError`. */
export async function insertTag(adapter: DataAccess, deviceId: string, name: string): Promise<Tag> {
  const trimmed = validName(name);
  const { result } = await runInTransaction(adapter, async (tx) => {
    // Checked inside the write: another window creating the same name in another letter case at
    // the same moment waits for this transaction and then meets the collision.
    if ((await findTagNameCollision(tx, trimmed)) !== null) throw new TagNameCollisionError(trimmed);
    const id = crypto.randomUUID();
    const now = Date.now();
    const localSeq = await tx.nextLocalSeq();
    await tx.execute(
      'INSERT INTO tags (id, name, is_pinned, position, created_at, updated_at, device_id, local_seq, is_deleted) VALUES (?, ?, 0, NULL, ?, ?, ?, ?, 0)',
      [id, trimmed, now, now, deviceId, localSeq],
    );
    tx.reportTagsChanged();
    const tag: Tag = {
      id,
      name: trimmed,
      isPinned: false,
      position: null,
      createdAt: now,
      updatedAt: now,
      deviceId,
      localSeq,
      isDeleted: false,
    };
    return tag;
  });
  return result;
}

/**
 * Renames a live tag. A name taken by another live tag (in any letter case) answers the collision
 * and writes nothing; changing only the letter case of the tag's own name is allowed.
 */
export async function updateTagName(adapter: DataAccess, deviceId: string, tagId: string, newName: string): Promise<RenameTagResult> {
  const trimmed = validName(newName);
  checkTagId(tagId);
  const { result } = await runInTransaction(adapter, async (tx): Promise<RenameTagResult> => {
    // Checked inside the write, like a new tag's name: a name another window takes meanwhile is met.
    const collision = await findTagNameCollision(tx, trimmed, tagId);
    if (collision !== null) return { type: 'collision', targetTag: collision };
    const written = await writeSyncedRow(
      tx,
      deviceId,
      { table: 'tags', where: TAG_KEY, params: [tagId] },
      { form: 'read-first', columns: [], set: () => ({ sql: 'name = ?', params: [trimmed] }) },
    );
    if (written === null) return { type: 'gone' };
    tx.reportTagsChanged();
    const rows = await tx.select(`SELECT ${TAG_COLUMNS} FROM tags WHERE id = ?`, [tagId]);
    const row = rows[0];
    if (row === undefined) return { type: 'gone' };
    return { type: 'renamed', tag: toTag(row) };
  });
  return result;
}

// --- merge, delete, pin, order ----------------------------------------------------------------

/**
 * Moves every live link of the source tag (of notes, tasks, drawings and saved filters, in any
 * state) to the target tag and tombstones the source. An owner that carried both ends with one
 * live link to the target. All or nothing.
 */
export async function mergeTagInto(adapter: TransactionAccess, deviceId: string, sourceTagId: string, targetTagId: string): Promise<void> {
  checkTagId(sourceTagId, 'source tag id');
  checkTagId(targetTagId, 'target tag id');
  // Merging a tag into itself would only drop its links and the tag: refused.
  if (sourceTagId === targetTagId) throw new Error(`${TAG}: cannot merge tag "${sourceTagId}" into itself`);
  await runInTransaction(adapter, async (tx) => {
    const now = Date.now();
    await moveTagLinks(tx, deviceId, sourceTagId, targetTagId, { now });
    await writeSyncedRow(tx, deviceId, { table: 'tags', where: TAG_KEY, params: [sourceTagId] }, { form: 'where', trash: 'delete', now });
    tx.reportTagsChanged();
  });
}

/** Tombstones the tag and every live link to it (owners in any state); nothing is hard-deleted. */
export async function tombstoneTag(adapter: TransactionAccess, deviceId: string, tagId: string): Promise<void> {
  checkTagId(tagId);
  await runInTransaction(adapter, async (tx) => {
    const now = Date.now();
    await writeSyncedRow(tx, deviceId, { table: 'tags', where: TAG_KEY, params: [tagId] }, { form: 'where', trash: 'delete', now });
    await dropTagLinks(tx, deviceId, tagId, { now });
    tx.reportTagsChanged();
  });
}

/** Pinning puts the tag after every pinned tag (also when it was pinned already); unpinning clears its position. */
export async function setTagPinned(adapter: TransactionAccess, deviceId: string, tagId: string, pinned: boolean): Promise<void> {
  checkTagId(tagId);
  await runInTransaction(adapter, async (tx) => {
    const position = pinned ? await nextPosition(tx, PINNED_TAGS_SCOPE) : null;
    const written = await writeSyncedRow(
      tx,
      deviceId,
      { table: 'tags', where: TAG_KEY, params: [tagId] },
      {
        form: 'read-first',
        columns: [],
        set: () =>
          pinned ? { sql: 'is_pinned = 1, position = ?', params: [position] } : { sql: 'is_pinned = 0, position = NULL', params: [] },
      },
    );
    if (written !== null) tx.reportTagsChanged();
  });
}

/** Moves a pinned tag between the pinned tags `beforeId` and `afterId` (either may be null). */
export async function moveTag(
  adapter: TransactionAccess,
  deviceId: string,
  tagId: string,
  beforeId: string | null,
  afterId: string | null,
): Promise<void> {
  checkTagId(tagId);
  await moveBetween(adapter, PINNED_TAGS_SCOPE, deviceId, tagId, beforeId, afterId, (tx) => tx.reportTagsChanged());
}

// --- lists ------------------------------------------------------------------------------------

/** Live tags: pinned ones by position, then the others by name. */
export async function listTags(adapter: SqlStatements): Promise<Tag[]> {
  const rows = await adapter.select(`SELECT ${TAG_COLUMNS} FROM tags WHERE is_deleted = 0 ${TAG_ORDER}`);
  return rows.map(toTag);
}

export async function listPinnedTags(adapter: SqlStatements): Promise<Tag[]> {
  const rows = await adapter.select(`SELECT ${TAG_COLUMNS} FROM tags WHERE is_pinned = 1 AND is_deleted = 0 ORDER BY position ASC`);
  return rows.map(toTag);
}

export async function listTagChoices(adapter: SqlStatements): Promise<TagChoice[]> {
  const rows = await adapter.select(`SELECT t.id, t.name, t.is_pinned, t.position FROM tags t WHERE t.is_deleted = 0 ${TAG_ORDER_T}`);
  return rows.map(toTagChoice);
}

/** How many live notes, tasks and drawings (archived ones included) and trashed entities carry the tag. */
export async function countTagUsage(adapter: SqlStatements, tagId: string): Promise<TagUsageCounts> {
  const count = async (deleted: 0 | 1, kind: string | null): Promise<number> => {
    const params: SqlValue[] = kind === null ? [deleted, tagId] : [deleted, kind, tagId];
    const rows = await adapter.select(
      'SELECT COUNT(e.id) AS n FROM entity_tags et JOIN entities e ON e.id = et.entity_id AND e.is_deleted = ?' +
        (kind === null ? '' : ' AND e.kind = ?') +
        ' WHERE et.tag_id = ? AND et.is_deleted = 0',
      params,
    );
    const n = rows[0]?.['n'];
    return typeof n === 'number' ? n : 0;
  };
  return {
    notes: await count(0, 'note'),
    tasks: await count(0, 'task'),
    drawings: await count(0, 'drawing'),
    trash: await count(1, null),
  };
}

/** The live tags with a live link to the owner, in the order of `listTags`. */
export async function listLinkedTags(adapter: SqlStatements, spec: LinkSpec, ownerId: string): Promise<Tag[]> {
  const rows = await adapter.select(
    `SELECT ${TAG_COLUMNS_T} FROM ${spec.table} lnk JOIN tags t ON t.id = lnk.tag_id ` +
      `WHERE lnk.${spec.owner.column} = ? AND lnk.is_deleted = 0 AND t.is_deleted = 0 ${TAG_ORDER_T}`,
    [ownerId],
  );
  return rows.map(toTag);
}

/**
 * `listLinkedTags` for many owners at once; owners without live tags are absent from the map. A
 * repeated owner id is read once, so its tags are never listed twice.
 */
export async function listLinkedTagsForMany(
  adapter: SqlStatements,
  spec: LinkSpec,
  ownerIds: readonly string[],
): Promise<Map<string, Tag[]>> {
  const byOwner = new Map<string, Tag[]>();
  if (ownerIds.length === 0) return byOwner;
  await forEachChunk([...new Set(ownerIds)], async (chunk) => {
    const rows = await adapter.select(
      `SELECT ${TAG_COLUMNS_T}, lnk.${spec.owner.column} AS owner_id FROM ${spec.table} lnk JOIN tags t ON t.id = lnk.tag_id ` +
        `WHERE lnk.${spec.owner.column} IN (${placeholders(chunk.length)}) AND lnk.is_deleted = 0 AND t.is_deleted = 0 ${TAG_ORDER_T}`,
      chunk,
    );
    for (const row of rows) {
      const owner = row['owner_id'];
      if (typeof owner !== 'string') continue;
      const { owner_id: _owner, ...tagRow } = row;
      let list = byOwner.get(owner);
      if (list === undefined) {
        list = [];
        byOwner.set(owner, list);
      }
      list.push(toTag(tagRow));
    }
  });
  return byOwner;
}

// --- tag assignments --------------------------------------------------------------------------

/** One change per entity id, in the given order. */
export function tagLinkChanges(entityIds: readonly string[], tagId: string, assigned: boolean): TagLinkChange[] {
  return entityIds.map((entityId) => ({ entityId, tagId, assigned }));
}

/**
 * The batch with each entity/tag pair once (its first change, in first-seen order). A pair asked
 * to be both assigned and removed is refused.
 */
function dedupeTagLinkChanges(changes: readonly TagLinkChange[]): TagLinkChange[] {
  const seen = new Map<string, TagLinkChange>();
  for (const change of changes) {
    const key = `${change.entityId}\u0000${change.tagId}`;
    const first = seen.get(key);
    if (first === undefined) {
      seen.set(key, change);
    } else if (first.assigned !== change.assigned) {
      throw new Error(
        `[writeEntityTagLinks] contradictory changes for entity ${change.entityId} / tag ${change.tagId}: ` +
          'the same link is asked to be both assigned and removed in one batch.',
      );
    }
  }
  return [...seen.values()];
}

/**
 * Writes a batch of tag assignments of entities in one transaction. A change whose entity is in
 * the trash or gone is skipped; a tags change is reported for any non-empty batch.
 */
export async function writeEntityTagLinks(adapter: TransactionAccess, deviceId: string, changes: readonly TagLinkChange[]): Promise<void> {
  const batch = dedupeTagLinkChanges(changes);
  for (const change of batch) {
    checkTagId(change.entityId, 'entity id');
    checkTagId(change.tagId);
  }
  if (batch.length === 0) return;
  await runInTransaction(adapter, async (tx) => {
    const links = batch.map(({ entityId, tagId, assigned }) => ({ ownerId: entityId, linkedId: tagId, assigned }));
    await writeLinks(tx, deviceId, ENTITY_TAGS, links, { direction: 'owner', now: Date.now() });
    tx.reportTagsChanged();
  });
}
