// Place counts of the filter chips: for the list a place shows, how many rows carry each tag and
// each colour. A count tells how many rows the list would have if that chip were the choice, the
// other conditions unchanged: tag counts are taken with the tag chips removed (unless every tag
// must match, when each count tells how many rows of the narrowed list also carry that tag), and
// colour counts always with the colour chips removed.

import type { Row, SqlStatements, SqlValue } from '../../platform/adapter/types';
import { drawingsWhere, type DrawingQuery } from '../drawings/query';
import { searchScopeQuery } from '../search/notesSearch';
import type { SearchRequest } from '../search/request';

/**
 * The list a place shows: for notes the notes search request (view, text, search modes, chips,
 * dates, the windowed ids), for drawings the drawing query.
 */
export type DictionarySet =
  { readonly kind: 'note'; readonly query: SearchRequest } | { readonly kind: 'drawing'; readonly query: DrawingQuery };

export interface DictionaryCounts {
  /** Tag id → number of rows carrying it. */
  readonly tags: ReadonlyMap<string, number>;
  /** Colour key → number of rows of that colour. */
  readonly colors: ReadonlyMap<string, number>;
}

/** The FROM text, the alias of the entity rows, the WHERE text and its parameters of a place. */
export interface PlaceScope {
  readonly from: string;
  readonly alias: string;
  readonly where: string;
  readonly params: readonly SqlValue[];
}

/** The scope of a set's query, or null when the place has no rows to query (an opened list without ids). */
export type PlaceScopeResolver = (set: DictionarySet) => PlaceScope | null;

/** The place's own FROM/WHERE: the notes search scope (without untouched empty notes) or the drawings'. */
export function placeScopeOf(set: DictionarySet): PlaceScope | null {
  switch (set.kind) {
    case 'note':
      return searchScopeQuery(set.query);
    case 'drawing':
      return drawingsWhere(set.query);
    default:
      throw new Error(`[dictionaryCounts] unknown place kind ${JSON.stringify((set as { kind?: unknown }).kind)}`);
  }
}

/** The two sets the counts are taken over: one for the tag counts, one for the colour counts. */
function countingSets(set: DictionarySet): { readonly tags: DictionarySet; readonly colors: DictionarySet } {
  const keepTags = set.query.tagMatch === 'all';
  // Spreading keeps the query's own type, so each set stays a set of its kind.
  return {
    tags: (keepTags ? set : { kind: set.kind, query: { ...set.query, tagIds: [] } }) as DictionarySet,
    colors: { kind: set.kind, query: { ...set.query, colorKeys: [] } } as DictionarySet,
  };
}

function toCountMap(rows: readonly Row[]): Map<string, number> {
  const counts = new Map<string, number>();
  for (const row of rows) {
    const value = row['value'];
    if (typeof value !== 'string') continue;
    const n = Number(row['count'] ?? 0);
    counts.set(value, Number.isFinite(n) ? n : 0);
  }
  return counts;
}

async function countTags(adapter: SqlStatements, scope: PlaceScope | null): Promise<Map<string, number>> {
  if (scope === null) return new Map();
  const rows = await adapter.select(
    `SELECT dict_et.tag_id AS value, COUNT(*) AS count FROM ${scope.from} JOIN entity_tags dict_et ON dict_et.entity_id = ${scope.alias}.id AND dict_et.is_deleted = 0 WHERE ${scope.where} GROUP BY dict_et.tag_id`,
    scope.params,
  );
  return toCountMap(rows);
}

async function countColors(adapter: SqlStatements, scope: PlaceScope | null): Promise<Map<string, number>> {
  if (scope === null) return new Map();
  const rows = await adapter.select(
    `SELECT ${scope.alias}.color AS value, COUNT(*) AS count FROM ${scope.from} WHERE ${scope.where} GROUP BY ${scope.alias}.color`,
    scope.params,
  );
  return toCountMap(rows);
}

/** The tag and colour counts of a place's set; both statements run at once. */
export async function countPlaceDictionary(
  adapter: SqlStatements,
  set: DictionarySet,
  scopeOf: PlaceScopeResolver = placeScopeOf,
): Promise<DictionaryCounts> {
  const [tags, colors] = await Promise.all([
    countDictionaryPart(adapter, set, 'tags', scopeOf),
    countDictionaryPart(adapter, set, 'colors', scopeOf),
  ]);
  return { tags, colors };
}

/** One half of a place's counts: its tag counts or its colour counts. */
export async function countDictionaryPart(
  adapter: SqlStatements,
  set: DictionarySet,
  field: 'tags' | 'colors',
  scopeOf: PlaceScopeResolver = placeScopeOf,
): Promise<Map<string, number>> {
  const sets = countingSets(set);
  return field === 'tags' ? countTags(adapter, scopeOf(sets.tags)) : countColors(adapter, scopeOf(sets.colors));
}

/** The set's query as a key, without the match mode of a chip kind that has no chip chosen. */
function setKey(set: DictionarySet): string {
  const query: Record<string, unknown> = { ...set.query };
  if (!Array.isArray(query['tagIds']) || query['tagIds'].length === 0) delete query['tagMatch'];
  if (!Array.isArray(query['colorKeys']) || query['colorKeys'].length === 0) delete query['colorMatch'];
  return JSON.stringify({ kind: set.kind, query });
}

/**
 * What each half of the counts depends on: a chip of the other kind changes one half only (a tag
 * chip leaves the tag counts as they were, unless every tag must match).
 */
export function countingKeys(set: DictionarySet): { readonly tags: string; readonly colors: string } {
  const sets = countingSets(set);
  return { tags: setKey(sets.tags), colors: setKey(sets.colors) };
}

/** undefined while no counts are known; else the key's count, 0 when it has none. */
export function countOf(counts: DictionaryCounts | null, field: 'tags' | 'colors', key: string): number | undefined {
  if (counts === null) return undefined;
  return counts[field].get(key) ?? 0;
}

function sameMap(a: ReadonlyMap<string, number>, b: ReadonlyMap<string, number>): boolean {
  if (a.size !== b.size) return false;
  for (const [key, n] of a) if (b.get(key) !== n) return false;
  return true;
}

/** Same keys and numbers in both maps of both counts. */
export function sameCounts(a: DictionaryCounts | null, b: DictionaryCounts | null): boolean {
  if (a === null || b === null) return a === b;
  return sameMap(a.tags, b.tags) && sameMap(a.colors, b.colors);
}
