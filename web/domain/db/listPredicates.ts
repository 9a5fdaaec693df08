// SQL fragments that select entity rows by kind, place, tag and colour chips and date range.
// Kinds, places, aliases and columns are the repositories' constants; tag ids, colour keys and
// dates are always bound parameters.

import type { SqlValue } from '../../platform/adapter/types';
import type { EntityKind } from './entityKind';
import { placeholders } from './syncedRows';

/**
 * The index of the live and archived notes that are empty and never changed (the candidates for
 * untouched notes), which the desktop host adds. Statements over them name it where the database
 * has it (`hasIndex`): the planner, which has no table statistics, otherwise takes the notes' keys
 * (more equal columns) and reads every note's row, 0.2 s at 100,000 notes (2 s from a cold disk).
 */
export const EMPTY_UNCHANGED_INDEX = 'idx_entities_empty_unchanged';

/** The list a row belongs to. */
export type Place = 'live' | 'archive' | 'trash';

export function placeCondition(place: Place, prefix = ''): string {
  switch (place) {
    case 'live':
      return `${prefix}is_deleted = 0 AND ${prefix}is_archived = 0`;
    case 'archive':
      return `${prefix}is_deleted = 0 AND ${prefix}is_archived = 1`;
    case 'trash':
      return `${prefix}is_deleted = 1`;
  }
}

export interface KindPredicateOptions {
  /** A column prefix such as "e." (default none). */
  readonly prefix?: string;
  /** "include" keeps conflict copies; by default they are left out. */
  readonly conflictCopies?: 'include' | 'exclude';
  readonly place?: Place;
}

/** "<p>kind = '<kind>'" with the conflict-copy filter and an optional place. */
export function kindPredicate(kind: EntityKind, options: KindPredicateOptions = {}): string {
  const p = options.prefix ?? '';
  let sql = `${p}kind = '${kind}'`;
  if (options.conflictCopies !== 'include') sql += ` AND ${p}is_conflict_copy = 0`;
  if (options.place !== undefined) sql += ` AND ${placeCondition(options.place, p)}`;
  return sql;
}

/** Live rows of a kind, archived or not. */
export function liveKindPredicate(kind: EntityKind, prefix = '', conflictCopies?: 'include' | 'exclude'): string {
  return `${kindPredicate(kind, { prefix, conflictCopies })} AND ${prefix}is_deleted = 0`;
}

/** Rows of a kind in any of the given places. */
export function kindInPlacesPredicate(
  kind: EntityKind,
  places: readonly Place[],
  prefix = '',
  conflictCopies?: 'include' | 'exclude',
): string {
  const any = places.map((place) => `(${placeCondition(place, prefix)})`).join(' OR ');
  return `${kindPredicate(kind, { prefix, conflictCopies })} AND (${any})`;
}

/** The part of a search request that selects by tags, colours and dates. */
export interface Chips {
  readonly tagIds?: readonly string[];
  /** "all"; any other value means any tag. */
  readonly tagMatch?: string;
  readonly colorKeys?: readonly string[];
  /** "single"; any other value means any colour. */
  readonly colorMatch?: string;
  readonly dateField?: string;
  readonly dateRangeFrom?: number | null;
  readonly dateRangeTo?: number | null;
}

export interface Conditions {
  /** SQL texts to be joined with AND. */
  readonly conditions: string[];
  readonly params: SqlValue[];
}

function unique(values: readonly string[] | undefined): string[] {
  return [...new Set(values ?? [])];
}

/** The tag and colour conditions of `chips` on the entity alias `alias`. */
export function chipConditions(alias: string, chips: Chips): Conditions {
  const conditions: string[] = [];
  const params: SqlValue[] = [];
  const tagIds = unique(chips.tagIds);
  if (tagIds.length > 0) {
    if (chips.tagMatch === 'all') {
      for (const tagId of tagIds) {
        conditions.push(
          `EXISTS (SELECT 1 FROM entity_tags chip_et WHERE chip_et.entity_id = ${alias}.id AND chip_et.tag_id = ? AND chip_et.is_deleted = 0)`,
        );
        params.push(tagId);
      }
    } else {
      conditions.push(
        `EXISTS (SELECT 1 FROM entity_tags chip_et WHERE chip_et.entity_id = ${alias}.id AND chip_et.tag_id IN (${placeholders(tagIds.length)}) AND chip_et.is_deleted = 0)`,
      );
      params.push(...tagIds);
    }
  }
  const colorKeys = unique(chips.colorKeys);
  if (colorKeys.length > 0) {
    if (chips.colorMatch === 'single') {
      conditions.push(`${alias}.color = ?`);
      params.push(colorKeys[0] ?? null);
    } else {
      conditions.push(`${alias}.color IN (${placeholders(colorKeys.length)})`);
      params.push(...colorKeys);
    }
  }
  return { conditions, params };
}

const DATE_FIELDS = new Set(['created_at', 'updated_at']);

/** "<alias>.<field> BETWEEN ? AND ?" when both ends and a known date field are given. */
export function dateRangeCondition(alias: string, chips: Chips): Conditions {
  const from = chips.dateRangeFrom;
  const to = chips.dateRangeTo;
  if (from === undefined || from === null || to === undefined || to === null) return { conditions: [], params: [] };
  if (chips.dateField === undefined || !DATE_FIELDS.has(chips.dateField)) return { conditions: [], params: [] };
  return { conditions: [`${alias}.${chips.dateField} BETWEEN ? AND ?`], params: [from, to] };
}
