// Link tables: rows that say an owner (an entity, a saved filter) carries a tag or a colour. A link
// row carries the sync stamps; removing a link tombstones it and adding it again revives the
// tombstone, so one owner and one linked value have at most one row. Every function here runs
// inside the caller's transaction.

import type { SqlValue } from '../../platform/adapter/types';
import { IDS_IN_PARAM, idsParam, jsonItem, writeSyncedRow } from '../db/syncedRows';
import type { TransactionContext } from '../db/transaction';

/** One link table: the table, the owner's table and the column holding the owner id, the linked column. */
export interface LinkSpec {
  readonly table: string;
  readonly owner: { readonly table: string; readonly column: string };
  readonly linkedColumn: string;
}

/** Tag membership of notes, tasks and drawings. */
export const ENTITY_TAGS: LinkSpec = {
  table: 'entity_tags',
  owner: { table: 'entities', column: 'entity_id' },
  linkedColumn: 'tag_id',
};

/** Tags of saved filters. */
export const SAVED_FILTER_TAGS: LinkSpec = {
  table: 'saved_filter_tags',
  owner: { table: 'saved_filters', column: 'filter_id' },
  linkedColumn: 'tag_id',
};

/** Colours of saved filters. */
export const SAVED_FILTER_COLORS: LinkSpec = {
  table: 'saved_filter_colors',
  owner: { table: 'saved_filters', column: 'filter_id' },
  linkedColumn: 'color',
};

/** The link tables whose linked value is a tag, in the order whole-tag operations walk them. */
const TAG_LINK_SPECS: readonly LinkSpec[] = [ENTITY_TAGS, SAVED_FILTER_TAGS];

/**
 * "owner": the owner must be live (a trashed or missing owner gains and loses no links);
 * "cascade": no check, for whole-tag operations that act on owners in any state.
 */
type LinkDirection = 'owner' | 'cascade';

export interface LinkOptions {
  readonly direction?: LinkDirection;
  /** The time of the write; the current time when absent. */
  readonly now?: number;
}

function pairTarget(spec: LinkSpec, ownerId: string, linkedId: string) {
  return {
    table: spec.table,
    where: `${spec.owner.column} = ? AND ${spec.linkedColumn} = ?`,
    params: [ownerId, linkedId] as SqlValue[],
  };
}

async function ownerIsLive(tx: TransactionContext, spec: LinkSpec, ownerId: string): Promise<boolean> {
  const rows = await tx.select(`SELECT 1 FROM ${spec.owner.table} WHERE id = ? AND is_deleted = 0`, [ownerId]);
  return rows.length > 0;
}

/** Makes the link live: inserts a missing row, revives a tombstone, leaves a live row alone. */
export async function ensureLink(
  tx: TransactionContext,
  deviceId: string,
  spec: LinkSpec,
  ownerId: string,
  linkedId: string,
  options: LinkOptions = {},
): Promise<void> {
  if ((options.direction ?? 'owner') === 'owner' && !(await ownerIsLive(tx, spec, ownerId))) return;
  const now = options.now ?? Date.now();
  const rows = await tx.select(`SELECT is_deleted FROM ${spec.table} WHERE ${spec.owner.column} = ? AND ${spec.linkedColumn} = ?`, [
    ownerId,
    linkedId,
  ]);
  const found = rows[0];
  if (found === undefined) {
    const localSeq = await tx.nextLocalSeq();
    await tx.execute(
      `INSERT INTO ${spec.table} (${spec.owner.column}, ${spec.linkedColumn}, created_at, updated_at, device_id, local_seq, is_deleted) ` +
        'VALUES (?, ?, ?, ?, ?, ?, 0)',
      [ownerId, linkedId, now, now, deviceId, localSeq],
    );
    return;
  }
  if (found['is_deleted'] === 1) {
    await writeSyncedRow(tx, deviceId, pairTarget(spec, ownerId, linkedId), { form: 'where', trash: 'restore', now });
  }
}

/** Tombstones a live link; a missing or already tombstoned link is left alone. */
export async function removeLink(
  tx: TransactionContext,
  deviceId: string,
  spec: LinkSpec,
  ownerId: string,
  linkedId: string,
  options: LinkOptions = {},
): Promise<void> {
  if ((options.direction ?? 'owner') === 'owner' && !(await ownerIsLive(tx, spec, ownerId))) return;
  await writeSyncedRow(tx, deviceId, pairTarget(spec, ownerId, linkedId), {
    form: 'read-first',
    columns: [],
    trash: 'delete',
    now: options.now ?? Date.now(),
    set: () => ({ sql: '', params: [] }),
  });
}

/** One link to make live (`assigned`) or to tombstone. */
export interface LinkChange {
  readonly ownerId: string;
  readonly linkedId: string;
  readonly assigned: boolean;
}

/** The state of a link that a change finds: no row, a tombstone, a live row. */
type LinkState = 'missing' | 'tombstone' | 'live';

/**
 * `ensureLink` and `removeLink` over many links at once, with what those calls one after another
 * would write: one time of the write, and a fresh local sequence number, in the order of
 * `changes`, for each change that writes. Each owner/linked pair at most once. A few statements
 * whatever the number of changes: the list travels as one JSON array parameter, materialised so
 * that each link and owner is found by its key.
 */
export async function writeLinks(
  tx: TransactionContext,
  deviceId: string,
  spec: LinkSpec,
  changes: readonly LinkChange[],
  options: LinkOptions = {},
): Promise<void> {
  if (changes.length === 0) return;
  const pairs = new Set(changes.map((c) => JSON.stringify([c.ownerId, c.linkedId])));
  if (pairs.size !== changes.length) throw new Error(`[writeLinks] a link of \`${spec.table}\` is asked for twice in one batch`);
  const now = options.now ?? Date.now();
  const ownerCheck =
    (options.direction ?? 'owner') === 'owner'
      ? `JOIN ${spec.owner.table} owner ON owner.id = batch.owner_id AND owner.is_deleted = 0 `
      : '';
  const found = await tx.select(
    `WITH batch AS MATERIALIZED (SELECT key, ${jsonItem(0)} AS owner_id, ${jsonItem(1)} AS linked_id, ${jsonItem(2)} AS assigned FROM json_each(?)) ` +
      `SELECT batch.key AS key, lnk.is_deleted AS link_deleted FROM batch ${ownerCheck}` +
      `LEFT JOIN ${spec.table} lnk ON lnk.${spec.owner.column} = batch.owner_id AND lnk.${spec.linkedColumn} = batch.linked_id ` +
      'WHERE (batch.assigned = 1 AND (lnk.is_deleted IS NULL OR lnk.is_deleted = 1)) OR (batch.assigned = 0 AND lnk.is_deleted = 0) ' +
      'ORDER BY batch.key',
    [JSON.stringify(changes.map((c) => [c.ownerId, c.linkedId, c.assigned ? 1 : 0]))],
  );
  if (found.length === 0) return;
  const firstSeq = await tx.nextLocalSeqs(found.length);
  // Each writing change as [owner, linked, local_seq], by the state it found.
  const byState: Record<LinkState, [string, string, number][]> = { missing: [], tombstone: [], live: [] };
  found.forEach((row, index) => {
    const change = changes[Number(row['key'])]!;
    const linkDeleted = row['link_deleted'];
    const state: LinkState = linkDeleted === null || linkDeleted === undefined ? 'missing' : linkDeleted === 1 ? 'tombstone' : 'live';
    byState[state].push([change.ownerId, change.linkedId, firstSeq + index]);
  });
  const batch = `WITH batch AS MATERIALIZED (SELECT ${jsonItem(0)} AS owner_id, ${jsonItem(1)} AS linked_id, ${jsonItem(2)} AS seq FROM json_each(?)) `;
  const pairOfBatch = `${spec.table}.${spec.owner.column} = batch.owner_id AND ${spec.table}.${spec.linkedColumn} = batch.linked_id`;
  if (byState.missing.length > 0) {
    await tx.execute(
      `${batch}INSERT INTO ${spec.table} (${spec.owner.column}, ${spec.linkedColumn}, created_at, updated_at, device_id, local_seq, is_deleted) ` +
        'SELECT owner_id, linked_id, ?, ?, ?, seq, 0 FROM batch',
      [JSON.stringify(byState.missing), now, now, deviceId],
    );
  }
  if (byState.tombstone.length > 0) {
    await tx.execute(
      `${batch}UPDATE ${spec.table} SET is_deleted = 0, deleted_at = NULL, updated_at = ?, device_id = ?, local_seq = batch.seq ` +
        `FROM batch WHERE ${pairOfBatch} AND ${spec.table}.is_deleted = 1`,
      [JSON.stringify(byState.tombstone), now, deviceId],
    );
  }
  if (byState.live.length > 0) {
    await tx.execute(
      `${batch}UPDATE ${spec.table} SET is_deleted = 1, deleted_at = ?, updated_at = ?, device_id = ?, local_seq = batch.seq ` +
        `FROM batch WHERE ${pairOfBatch} AND ${spec.table}.is_deleted = 0`,
      [JSON.stringify(byState.live), now, now, deviceId],
    );
  }
}

/** Deletes every row (live or tombstoned) of those owners for good. */
export async function deleteLinksOfOwners(tx: TransactionContext, spec: LinkSpec, ownerIds: readonly string[]): Promise<void> {
  if (ownerIds.length === 0) return;
  await tx.execute(`DELETE FROM ${spec.table} WHERE ${spec.owner.column} IN ${IDS_IN_PARAM}`, [idsParam(ownerIds)]);
}

/** The owners with a live link to `linkedId`. */
export async function ownersLinkedTo(tx: TransactionContext, spec: LinkSpec, linkedId: string): Promise<string[]> {
  const rows = await tx.select(
    `SELECT ${spec.owner.column} AS owner_id FROM ${spec.table} WHERE ${spec.linkedColumn} = ? AND is_deleted = 0`,
    [linkedId],
  );
  const owners: string[] = [];
  for (const row of rows) {
    const owner = row['owner_id'];
    if (typeof owner === 'string') owners.push(owner);
  }
  return owners;
}

/**
 * Moves every live link of the source tag to the target tag, in entity_tags and then
 * saved_filter_tags, for owners in any state. An owner that had both ends with one live link to
 * the target.
 */
export async function moveTagLinks(
  tx: TransactionContext,
  deviceId: string,
  sourceTagId: string,
  targetTagId: string,
  options: { readonly now?: number } = {},
): Promise<void> {
  const cascade: LinkOptions = { direction: 'cascade', now: options.now };
  for (const spec of TAG_LINK_SPECS) {
    const owners = await ownersLinkedTo(tx, spec, sourceTagId);
    const changes = owners.flatMap((ownerId): LinkChange[] => [
      { ownerId, linkedId: targetTagId, assigned: true },
      { ownerId, linkedId: sourceTagId, assigned: false },
    ]);
    await writeLinks(tx, deviceId, spec, changes, cascade);
  }
}

/** Tombstones every live link to the tag in both tag link tables, for owners in any state. */
export async function dropTagLinks(
  tx: TransactionContext,
  deviceId: string,
  tagId: string,
  options: { readonly now?: number } = {},
): Promise<void> {
  const cascade: LinkOptions = { direction: 'cascade', now: options.now };
  for (const spec of TAG_LINK_SPECS) {
    const owners = await ownersLinkedTo(tx, spec, tagId);
    await writeLinks(
      tx,
      deviceId,
      spec,
      owners.map((ownerId) => ({ ownerId, linkedId: tagId, assigned: false })),
      cascade,
    );
  }
}
