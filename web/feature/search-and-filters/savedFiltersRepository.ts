// Saved filters: named sets of search conditions kept in the sidebar, with their tags and colours
// in the link tables saved_filter_tags and saved_filter_colors. Pinned filters are ordered by hand.
// Every write is one transaction of its own and reports nothing, so no window is told: other
// windows see the change on their next read.

import type { Row, SqlStatements, SqlValue, TransactionAccess } from '../../platform/adapter/types';
import { toCamelRow, writeSyncedRow } from '../../domain/db/syncedRows';
import { runInTransaction, type TransactionContext } from '../../domain/db/transaction';
import { moveBetween, nextPosition, type OrderingScope } from '../../domain/ordering';
import { ensureLink, removeLink, SAVED_FILTER_COLORS, SAVED_FILTER_TAGS, type LinkSpec } from '../../domain/links/linkTables';
import {
  normaliseDateRange,
  normaliseQueryText,
  type ColorMatch,
  type DateField,
  type DatePreset,
  type GroupBy,
  type SavedFilterConditions,
  type SortBy,
  type SortDirection,
  type TagMatch,
} from './filterConditions';

const TAG = 'feature/search-and-filters';

export const NAME_REQUIRED_MESSAGE = `${TAG}: filter name is required and cannot be empty`;

/** The pinned saved filters, smaller positions first. */
const PINNED_SAVED_FILTERS_SCOPE: OrderingScope = {
  table: 'saved_filters',
  idColumn: 'id',
  scopeSql: 'is_pinned = 1 AND is_deleted = 0',
  direction: 'ascending',
};

const COLUMNS =
  'id, name, query_text, has_attachments, scope, sort_by, sort_direction, exact_match, title_only, tag_match, ' +
  'color_match, date_field, date_range_from, date_range_to, date_range_preset, group_by, include_archive, ' +
  'is_pinned, position, created_at, updated_at, device_id, local_seq, is_deleted';

/** The columns a composition writes, in the order of its UPDATE. */
const CONDITION_COLUMNS = [
  'query_text',
  'scope',
  'exact_match',
  'title_only',
  'tag_match',
  'color_match',
  'date_field',
  'date_range_from',
  'date_range_to',
  'date_range_preset',
  'group_by',
  'include_archive',
  'sort_by',
  'sort_direction',
] as const;

export interface SavedFilter {
  readonly id: string;
  readonly name: string;
  readonly queryText: string | null;
  /** Written, never interpreted. */
  readonly hasAttachments: number | null;
  readonly scope: string;
  readonly sortBy: SortBy;
  readonly sortDirection: SortDirection;
  readonly exactMatch: boolean;
  readonly titleOnly: boolean;
  readonly tagMatch: TagMatch;
  readonly colorMatch: ColorMatch;
  readonly dateField: DateField | null;
  readonly dateRangeFrom: number | null;
  readonly dateRangeTo: number | null;
  readonly dateRangePreset: DatePreset | null;
  readonly groupBy: GroupBy | null;
  readonly includeArchive: boolean;
  readonly isPinned: boolean;
  /** 0 while unpinned. */
  readonly position: number;
  readonly createdAt: number;
  readonly updatedAt: number;
  readonly deviceId: string;
  readonly localSeq: number;
  readonly isDeleted: boolean;
}

export interface SavedFilterDetail {
  readonly filter: SavedFilter;
  readonly tagIds: string[];
  readonly colorKeys: string[];
}

export interface SavedFilterInput {
  readonly name: string;
  readonly scope: string;
  readonly queryText?: string | null;
  readonly hasAttachments?: number | null;
  readonly sortBy?: SortBy;
  readonly sortDirection?: SortDirection;
  readonly exactMatch?: boolean;
  readonly titleOnly?: boolean;
  readonly tagMatch?: TagMatch;
  readonly colorMatch?: ColorMatch;
  readonly includeArchive?: boolean;
  readonly groupBy?: GroupBy | null;
  readonly dateField?: DateField | null;
  readonly dateRangeFrom?: number | null;
  readonly dateRangeTo?: number | null;
  readonly dateRangePreset?: DatePreset | null;
  readonly tagIds?: readonly string[];
  readonly colorKeys?: readonly string[];
}

/** A composition to store: each field left out keeps its stored value (a left-out query text clears it). */
export type SavedFilterComposition = Partial<SavedFilterConditions>;

function validName(name: unknown): string {
  const trimmed = typeof name === 'string' ? name.trim() : '';
  if (trimmed === '') throw new Error(NAME_REQUIRED_MESSAGE);
  return trimmed;
}

function flag(value: boolean): number {
  return value ? 1 : 0;
}

function uniqueInOrder(values: readonly string[] | undefined): string[] {
  return [...new Set(values ?? [])];
}

function savedFilterOfRow(row: Row): SavedFilter {
  const r = toCamelRow(row);
  return {
    id: r['id'] as string,
    name: r['name'] as string,
    queryText: r['queryText'] as string | null,
    hasAttachments: r['hasAttachments'] as number | null,
    scope: r['scope'] as string,
    sortBy: r['sortBy'] as SortBy,
    sortDirection: r['sortDirection'] as SortDirection,
    exactMatch: r['exactMatch'] === 1,
    titleOnly: r['titleOnly'] === 1,
    tagMatch: r['tagMatch'] as TagMatch,
    colorMatch: r['colorMatch'] as ColorMatch,
    dateField: r['dateField'] as DateField | null,
    dateRangeFrom: r['dateRangeFrom'] as number | null,
    dateRangeTo: r['dateRangeTo'] as number | null,
    dateRangePreset: r['dateRangePreset'] as DatePreset | null,
    groupBy: r['groupBy'] as GroupBy | null,
    includeArchive: r['includeArchive'] === 1,
    isPinned: r['isPinned'] === 1,
    position: r['position'] as number,
    createdAt: r['createdAt'] as number,
    updatedAt: r['updatedAt'] as number,
    deviceId: r['deviceId'] as string,
    localSeq: r['localSeq'] as number,
    isDeleted: r['isDeleted'] === 1,
  };
}

function textColumn(rows: readonly Row[], column: string): string[] {
  const values: string[] = [];
  for (const row of rows) {
    const value = row[column];
    if (typeof value === 'string') values.push(value);
  }
  return values;
}

const LIVE_TAG_LINKS = 'SELECT tag_id FROM saved_filter_tags WHERE filter_id = ? AND is_deleted = 0';
const LIVE_COLOR_LINKS = 'SELECT color FROM saved_filter_colors WHERE filter_id = ? AND is_deleted = 0';

export async function insertSavedFilter(adapter: TransactionAccess, deviceId: string, input: SavedFilterInput): Promise<SavedFilter> {
  const name = validName(input.name);
  const queryText = normaliseQueryText(input.queryText);
  const dates = normaliseDateRange(input.dateField, input.dateRangeFrom, input.dateRangeTo, input.dateRangePreset);
  const values = {
    name,
    queryText,
    hasAttachments: input.hasAttachments ?? null,
    scope: input.scope,
    sortBy: input.sortBy ?? 'auto',
    sortDirection: input.sortDirection ?? 'desc',
    exactMatch: input.exactMatch ?? false,
    titleOnly: input.titleOnly ?? false,
    tagMatch: input.tagMatch ?? 'any',
    colorMatch: input.colorMatch ?? 'any',
    ...dates,
    groupBy: input.groupBy ?? null,
    includeArchive: input.includeArchive ?? false,
  };
  const tagIds = uniqueInOrder(input.tagIds);
  const colorKeys = uniqueInOrder(input.colorKeys);

  const { result } = await runInTransaction(adapter, async (tx) => {
    const id = crypto.randomUUID();
    const now = Date.now();
    const localSeq = await tx.nextLocalSeq();
    await tx.execute(
      `INSERT INTO saved_filters (${COLUMNS}) VALUES (${COLUMNS.split(',')
        .map(() => '?')
        .join(', ')})`,
      [
        id,
        values.name,
        values.queryText,
        values.hasAttachments,
        values.scope,
        values.sortBy,
        values.sortDirection,
        flag(values.exactMatch),
        flag(values.titleOnly),
        values.tagMatch,
        values.colorMatch,
        values.dateField,
        values.dateRangeFrom,
        values.dateRangeTo,
        values.dateRangePreset,
        values.groupBy,
        flag(values.includeArchive),
        0,
        0,
        now,
        now,
        deviceId,
        localSeq,
        0,
      ],
    );
    for (const tagId of tagIds) await ensureLink(tx, deviceId, SAVED_FILTER_TAGS, id, tagId, { now });
    for (const color of colorKeys) await ensureLink(tx, deviceId, SAVED_FILTER_COLORS, id, color, { now });
    const filter: SavedFilter = {
      id,
      ...values,
      isPinned: false,
      position: 0,
      createdAt: now,
      updatedAt: now,
      deviceId,
      localSeq,
      isDeleted: false,
    };
    return filter;
  });
  return result;
}

async function readLiveFilter(reader: { select(sql: string, params: readonly SqlValue[]): Promise<Row[]> }, filterId: string) {
  const rows = await reader.select(`SELECT ${COLUMNS} FROM saved_filters WHERE id = ? AND is_deleted = 0`, [filterId]);
  const row = rows[0];
  return row === undefined ? null : savedFilterOfRow(row);
}

/** Renames a live filter; null when the filter is not live. */
export async function updateSavedFilterName(
  adapter: TransactionAccess,
  deviceId: string,
  filterId: string,
  name: string,
): Promise<SavedFilter | null> {
  const trimmed = validName(name);
  const { result } = await runInTransaction(adapter, async (tx) => {
    const written = await writeSyncedRow(
      tx,
      deviceId,
      { table: 'saved_filters', where: 'id = ?', params: [filterId] },
      { form: 'read-first', trash: 'none', columns: [], set: () => ({ sql: 'name = ?', params: [trimmed] }) },
    );
    if (written === null) return null;
    return readLiveFilter(tx, filterId);
  });
  return result;
}

/** Tombstones a live filter and every live link of it. */
export async function tombstoneSavedFilter(adapter: TransactionAccess, deviceId: string, filterId: string): Promise<void> {
  await runInTransaction(adapter, async (tx) => {
    const now = Date.now();
    await writeSyncedRow(
      tx,
      deviceId,
      { table: 'saved_filters', where: 'id = ?', params: [filterId] },
      { form: 'where', trash: 'delete', now },
    );
    const cascade = { direction: 'cascade', now } as const;
    for (const tagId of textColumn(await tx.select(LIVE_TAG_LINKS, [filterId]), 'tag_id')) {
      await removeLink(tx, deviceId, SAVED_FILTER_TAGS, filterId, tagId, cascade);
    }
    for (const color of textColumn(await tx.select(LIVE_COLOR_LINKS, [filterId]), 'color')) {
      await removeLink(tx, deviceId, SAVED_FILTER_COLORS, filterId, color, cascade);
    }
  });
}

/** Pinning puts the filter after every pinned one; unpinning gives it position 0. */
export async function setSavedFilterPinned(adapter: TransactionAccess, deviceId: string, filterId: string, pinned: boolean): Promise<void> {
  await runInTransaction(adapter, async (tx) => {
    const target = { table: 'saved_filters', where: 'id = ?', params: [filterId] };
    if (pinned) {
      const position = await nextPosition(tx, PINNED_SAVED_FILTERS_SCOPE);
      await writeSyncedRow(tx, deviceId, target, {
        form: 'read-first',
        trash: 'none',
        columns: [],
        set: () => ({ sql: 'is_pinned = 1, position = ?', params: [position] }),
      });
    } else {
      await writeSyncedRow(tx, deviceId, target, {
        form: 'read-first',
        trash: 'none',
        columns: [],
        set: () => ({ sql: 'is_pinned = 0, position = 0', params: [] }),
      });
    }
  });
}

/** Moves a pinned filter between two pinned neighbours (either may be null). */
export async function moveSavedFilter(
  adapter: TransactionAccess,
  deviceId: string,
  filterId: string,
  beforeId: string | null,
  afterId: string | null,
): Promise<void> {
  await moveBetween(adapter, PINNED_SAVED_FILTERS_SCOPE, deviceId, filterId, beforeId, afterId);
}

/** Brings a live filter's links of one table to exactly `wanted`. */
async function syncLinks(
  tx: TransactionContext,
  deviceId: string,
  table: LinkSpec,
  liveSql: string,
  filterId: string,
  wanted: readonly string[],
  now: number,
): Promise<void> {
  const wantedSet = new Set(wanted);
  const live = textColumn(await tx.select(liveSql, [filterId]), table.linkedColumn);
  for (const value of live) {
    if (!wantedSet.has(value)) await removeLink(tx, deviceId, table, filterId, value, { now });
  }
  for (const value of wantedSet) await ensureLink(tx, deviceId, table, filterId, value, { now });
}

/**
 * Stores a filter's conditions. The row is written only when a condition differs from the stored
 * one; the tag and colour links follow the given sets (a set left out stays as it is).
 */
export async function writeSavedFilterComposition(
  adapter: TransactionAccess,
  deviceId: string,
  filterId: string,
  conditions: SavedFilterComposition,
): Promise<void> {
  await runInTransaction(adapter, async (tx) => {
    const now = Date.now();
    await writeSyncedRow(
      tx,
      deviceId,
      { table: 'saved_filters', where: 'id = ?', params: [filterId] },
      {
        form: 'read-first',
        trash: 'none',
        now,
        columns: CONDITION_COLUMNS,
        set: (stored) => {
          const next = compositionValues(stored, conditions);
          if (CONDITION_COLUMNS.every((column, index) => next[index] === (stored[column] ?? null))) return null;
          return { sql: CONDITION_COLUMNS.map((column) => `${column} = ?`).join(', '), params: next };
        },
      },
    );
    if (conditions.tagIds !== undefined) {
      await syncLinks(tx, deviceId, SAVED_FILTER_TAGS, LIVE_TAG_LINKS, filterId, conditions.tagIds, now);
    }
    if (conditions.colorKeys !== undefined) {
      await syncLinks(tx, deviceId, SAVED_FILTER_COLORS, LIVE_COLOR_LINKS, filterId, conditions.colorKeys, now);
    }
  });
}

/** The fourteen condition values in the order of CONDITION_COLUMNS. */
function compositionValues(stored: Row, given: SavedFilterComposition): SqlValue[] {
  const pick = <T extends SqlValue>(value: T | undefined, column: (typeof CONDITION_COLUMNS)[number]): SqlValue =>
    value === undefined ? (stored[column] ?? null) : value;
  const pickFlag = (value: boolean | undefined, column: (typeof CONDITION_COLUMNS)[number]): SqlValue =>
    value === undefined ? (stored[column] ?? null) : flag(value);
  const dates = normaliseDateRange(
    (given.dateField === undefined ? stored['date_field'] : given.dateField) as DateField | null,
    (given.dateRangeFrom === undefined ? stored['date_range_from'] : given.dateRangeFrom) as number | null,
    (given.dateRangeTo === undefined ? stored['date_range_to'] : given.dateRangeTo) as number | null,
    (given.dateRangePreset === undefined ? stored['date_range_preset'] : given.dateRangePreset) as string | null,
  );
  return [
    normaliseQueryText(given.queryText),
    pick(given.scope, 'scope'),
    pickFlag(given.exactMatch, 'exact_match'),
    pickFlag(given.titleOnly, 'title_only'),
    pick(given.tagMatch, 'tag_match'),
    pick(given.colorMatch, 'color_match'),
    dates.dateField,
    dates.dateRangeFrom,
    dates.dateRangeTo,
    dates.dateRangePreset,
    pick(given.groupBy, 'group_by'),
    pickFlag(given.includeArchive, 'include_archive'),
    pick(given.sortBy, 'sort_by'),
    pick(given.sortDirection, 'sort_direction'),
  ];
}

/** Every live filter: pinned ones first by position, then by name. */
export async function listSavedFilters(adapter: SqlStatements): Promise<SavedFilter[]> {
  const rows = await adapter.select(
    `SELECT ${COLUMNS} FROM saved_filters WHERE is_deleted = 0 ORDER BY is_pinned DESC, position ASC, name COLLATE NOCASE`,
  );
  return rows.map(savedFilterOfRow);
}

export async function listPinnedSavedFilters(adapter: SqlStatements): Promise<SavedFilter[]> {
  const rows = await adapter.select(`SELECT ${COLUMNS} FROM saved_filters WHERE is_pinned = 1 AND is_deleted = 0 ORDER BY position ASC`);
  return rows.map(savedFilterOfRow);
}

/** A live filter with its live tag ids and colour keys; null when it is not live. */
export async function readSavedFilter(adapter: SqlStatements, filterId: string): Promise<SavedFilterDetail | null> {
  const filter = await readLiveFilter(adapter, filterId);
  if (filter === null) return null;
  const tagIds = textColumn(await adapter.select(LIVE_TAG_LINKS, [filterId]), 'tag_id');
  const colorKeys = textColumn(await adapter.select(LIVE_COLOR_LINKS, [filterId]), 'color');
  return { filter, tagIds, colorKeys };
}
