// Link tables: rows that say an owner (an entity, a saved filter) carries a tag or a colour. A link
// row carries the sync stamps; removing a link tombstones it and adding it again revives the
// tombstone, so one owner and one linked value have at most one row. Every function here runs
// inside the caller's transaction.

import type { SqlValue } from '../../platform/adapter/types';
import { IDS_IN_PARAM, idsParam, writeSyncedRow } from '../db/syncedRows';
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
    for (const ownerId of await ownersLinkedTo(tx, spec, sourceTagId)) {
      await ensureLink(tx, deviceId, spec, ownerId, targetTagId, cascade);
      await removeLink(tx, deviceId, spec, ownerId, sourceTagId, cascade);
    }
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
    for (const ownerId of await ownersLinkedTo(tx, spec, tagId)) {
      await removeLink(tx, deviceId, spec, ownerId, tagId, cascade);
    }
  }
}
