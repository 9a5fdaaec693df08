// Lists, search and counts of the drawings places (drawings, archive, trash, opened). A drawing
// is found by its title (`entities_drawing_fts`) or by the text of one of its live annotations
// (`drawing_annotations_fts`): words of three or more code points through the trigram indexes,
// shorter ones by LIKE, as in the notes search.

import type { SelectOptions, SqlStatements, SqlValue } from '../../platform/adapter/types';
import { chipConditions, dateRangeCondition, kindPredicate, placeCondition, type Chips, type Place } from '../db/listPredicates';
import { placeholders } from '../db/syncedRows';
import { ftsMatchQuery, ftsPhraseQuery, likeClause, searchableText, splitSearchWords } from '../search/text';
import { distinctIds } from '../db/ids';
import { DRAWING_COLUMNS_OF_ALIAS, DRAWINGS_TAG, rowToDrawing, type Drawing } from './records';

export type DrawingView = 'drawings' | 'archive' | 'trash';
type DrawingSortBy = 'updated_at' | 'created_at' | 'title';

export interface DrawingQuery extends Chips {
  /** The place listed; ignored when `openedIds` is given. */
  readonly view?: DrawingView;
  /** The drawings open in tabs or windows, in the order they are shown. */
  readonly openedIds?: readonly string[];
  readonly queryText?: string;
  readonly exactMatch?: boolean;
  readonly titleOnly?: boolean;
  readonly onlyAnnotated?: boolean;
  readonly sortBy?: string;
  readonly sortDirection?: string;
  readonly pinnedSection?: boolean;
}

export interface DrawingsWhere {
  readonly from: string;
  readonly alias: string;
  /** Conditions joined with AND, without the WHERE keyword. */
  readonly where: string;
  readonly params: SqlValue[];
}

export interface DrawingPlaceCounts {
  readonly drawings: number;
  readonly archive: number;
  readonly trash: number;
}

const FROM = 'entities drawings';
const ALIAS = 'drawings';
const PREFIX = 'drawings.';

const VIEW_PLACE: Readonly<Record<DrawingView, Place>> = { drawings: 'live', archive: 'archive', trash: 'trash' };
const SORT_COLUMNS: ReadonlySet<string> = new Set<DrawingSortBy>(['updated_at', 'created_at', 'title']);

const TITLE_FTS = 'drawings.rowid IN (SELECT rowid FROM entities_drawing_fts WHERE entities_drawing_fts MATCH ?)';
// CROSS JOIN keeps the full-text table the outer loop, so the full-text search runs once.
const ANNOTATION_FTS =
  'drawings.id IN (SELECT fts.drawing_id FROM drawing_annotations_fts fts CROSS JOIN drawing_annotations a ON a.rowid = fts.rowid ' +
  'WHERE drawing_annotations_fts MATCH ? AND a.is_deleted = 0';
const ANNOTATION_EXISTS = 'EXISTS (SELECT 1 FROM drawing_annotations a WHERE a.drawing_id = drawings.id AND a.is_deleted = 0';

interface Clause {
  readonly sql: string;
  readonly params: SqlValue[];
}

function isView(value: unknown): value is DrawingView {
  return value === 'drawings' || value === 'archive' || value === 'trash';
}

function isOpened(query: DrawingQuery): boolean {
  return query.openedIds !== undefined && query.openedIds !== null;
}

function checkQuery(query: DrawingQuery): void {
  if (isOpened(query)) {
    if (!Array.isArray(query.openedIds) || query.openedIds.some((id) => typeof id !== 'string')) {
      throw new Error(`${DRAWINGS_TAG}: openedIds must be a list of drawing ids`);
    }
    return;
  }
  if (!isView(query.view)) {
    throw new Error(
      `${DRAWINGS_TAG}: a drawing query needs a view (drawings, archive or trash) or openedIds, got ${JSON.stringify(query.view)}`,
    );
  }
}

function codePointLength(text: string): number {
  return Array.from(text).length;
}

/** The title part of the text condition; `q` is the trimmed, non-empty query text. */
function titleCondition(q: string, exact: boolean): Clause {
  if (exact) {
    if (codePointLength(q) < 3) return likeClause([q], ['drawings.title']);
    return { sql: TITLE_FTS, params: [ftsPhraseQuery(q, ['title'])] };
  }
  const { matchWords, likeWords } = splitSearchWords(q);
  const parts: string[] = [];
  const params: SqlValue[] = [];
  const like = likeClause(likeWords, ['drawings.title']);
  if (like.sql !== '') {
    parts.push(like.sql);
    params.push(...like.params);
  }
  if (matchWords.length > 0) {
    parts.push(TITLE_FTS);
    params.push(ftsMatchQuery(matchWords.join(' '), ['title']));
  }
  return { sql: parts.join(' AND '), params };
}

/** All words in one live annotation's text. */
function annotationCondition(q: string, exact: boolean): Clause {
  if (exact) {
    if (codePointLength(q) < 3) {
      const like = likeClause([q], ['a.text']);
      return { sql: `${ANNOTATION_EXISTS} AND ${like.sql})`, params: like.params };
    }
    return { sql: `${ANNOTATION_FTS})`, params: [ftsPhraseQuery(q, ['text'])] };
  }
  const { matchWords, likeWords } = splitSearchWords(q);
  const like = likeClause(likeWords, ['a.text']);
  if (matchWords.length === 0) return { sql: `${ANNOTATION_EXISTS} AND ${like.sql})`, params: like.params };
  const match = ftsMatchQuery(matchWords.join(' '), ['text']);
  if (like.sql === '') return { sql: `${ANNOTATION_FTS})`, params: [match] };
  return { sql: `${ANNOTATION_FTS} AND (${like.sql}))`, params: [match, ...like.params] };
}

/** The query text's condition, or null for a blank text. */
function drawingTextCondition(query: DrawingQuery): Clause | null {
  const q = searchableText(query.queryText ?? '').trim();
  if (q === '') return null;
  const exact = query.exactMatch === true;
  const title = titleCondition(q, exact);
  if (query.titleOnly === true) return title;
  const annotation = annotationCondition(q, exact);
  return { sql: `((${title.sql}) OR ${annotation.sql})`, params: [...title.params, ...annotation.params] };
}

/** Tags, colours, annotated-only and date range, in that order. */
function chipClauses(query: DrawingQuery): Clause[] {
  const clauses: Clause[] = [];
  const chips = chipConditions(ALIAS, query);
  if (chips.conditions.length > 0) clauses.push({ sql: chips.conditions.join(' AND '), params: chips.params });
  if (query.onlyAnnotated === true) clauses.push({ sql: `${ANNOTATION_EXISTS})`, params: [] });
  const dates = dateRangeCondition(ALIAS, query);
  if (dates.conditions.length > 0) clauses.push({ sql: dates.conditions.join(' AND '), params: dates.params });
  return clauses;
}

function openedCondition(ids: readonly string[]): Clause {
  return { sql: `${PREFIX}kind = 'drawing' AND ${PREFIX}id IN (${placeholders(ids.length)})`, params: [...ids] };
}

function joinClauses(clauses: readonly Clause[]): Clause {
  return {
    sql: clauses.map((clause) => clause.sql).join(' AND '),
    params: clauses.flatMap((clause) => clause.params),
  };
}

/** The text and chip conditions of a query. */
function filterClauses(query: DrawingQuery): Clause[] {
  const clauses: Clause[] = [];
  const text = drawingTextCondition(query);
  if (text !== null) clauses.push(text);
  clauses.push(...chipClauses(query));
  return clauses;
}

/**
 * FROM, alias, WHERE and parameters of the drawings a query selects; null for an opened list
 * without ids (no query at all).
 */
export function drawingsWhere(query: DrawingQuery): DrawingsWhere | null {
  checkQuery(query);
  let base: Clause;
  if (isOpened(query)) {
    const ids = distinctIds(query.openedIds ?? []);
    if (ids.length === 0) return null;
    base = openedCondition(ids);
  } else {
    base = { sql: kindPredicate('drawing', { prefix: PREFIX, place: VIEW_PLACE[query.view as DrawingView] }), params: [] };
  }
  const all = joinClauses([base, ...filterClauses(query)]);
  return { from: FROM, alias: ALIAS, where: all.sql, params: all.params };
}

function validSort(query: DrawingQuery): { column: string; dir: 'ASC' | 'DESC' } | null {
  if (query.sortBy === undefined || !SORT_COLUMNS.has(query.sortBy)) return null;
  return { column: query.sortBy, dir: query.sortDirection === 'asc' ? 'ASC' : 'DESC' };
}

/** The ORDER BY text of a query (without the keyword). */
function drawingOrderBy(query: DrawingQuery): string {
  const sort = validSort(query);
  const opened = isOpened(query);
  const prefix =
    !opened && query.view === 'drawings' && query.pinnedSection === true
      ? 'drawings.is_pinned DESC, CASE WHEN drawings.is_pinned = 1 THEN drawings.created_at END DESC, ' +
        'CASE WHEN drawings.is_pinned = 1 THEN drawings.rowid END DESC, '
      : '';
  if (sort !== null) return `${prefix}drawings.${sort.column} ${sort.dir}, drawings.rowid ${sort.dir}`;
  if (!opened && query.view === 'trash') return `${prefix}drawings.deleted_at DESC, drawings.rowid DESC`;
  return `${prefix}drawings.created_at DESC, drawings.rowid DESC`;
}

/**
 * The drawings of a place or of the opened ids that match the query, in its order. `options`
 * may name a `supersede` key (a newer search of the page under it supersedes this one).
 */
export async function searchDrawings(adapter: SqlStatements, query: DrawingQuery, options: SelectOptions = {}): Promise<Drawing[]> {
  const scope = drawingsWhere(query);
  if (scope === null) return [];
  const rows = await adapter.select(
    `SELECT ${DRAWING_COLUMNS_OF_ALIAS} FROM ${scope.from} WHERE ${scope.where} ORDER BY ${drawingOrderBy(query)}`,
    scope.params,
    options,
  );
  const drawings = rows.map(rowToDrawing);
  if (isOpened(query) && validSort(query) === null) {
    const rank = new Map(distinctIds(query.openedIds ?? []).map((id, index) => [id, index] as const));
    drawings.sort((a, b) => (rank.get(a.id) ?? Infinity) - (rank.get(b.id) ?? Infinity));
  }
  return drawings;
}

/** A place in its default order, without text or chips. */
export function listDrawings(adapter: SqlStatements, view: DrawingView, options: { pinnedSection?: boolean } = {}): Promise<Drawing[]> {
  return searchDrawings(adapter, { view, pinnedSection: options.pinnedSection === true });
}

function countValue(value: unknown): number {
  const n = typeof value === 'number' ? value : Number(value ?? 0);
  return Number.isFinite(n) ? n : 0;
}

/** How many drawings of each place meet the query's text and chip conditions. */
export async function countDrawingsByPlace(adapter: SqlStatements, query: DrawingQuery): Promise<DrawingPlaceCounts> {
  checkQuery(query);
  if (isOpened(query) && distinctIds(query.openedIds ?? []).length === 0) return { drawings: 0, archive: 0, trash: 0 };
  const filters = joinClauses(filterClauses(query));
  const places = (['live', 'archive', 'trash'] as const).map((place) => `(${placeCondition(place)})`).join(' OR ');
  const base = `(kind = 'drawing' AND is_conflict_copy = 0 AND (${places}))`;
  const where = filters.sql === '' ? base : `${base} AND ${filters.sql}`;
  const rows = await adapter.select(
    'SELECT SUM(CASE WHEN is_deleted = 0 AND is_archived = 0 THEN 1 ELSE 0 END) AS drawings_count, ' +
      'SUM(CASE WHEN is_deleted = 0 AND is_archived = 1 THEN 1 ELSE 0 END) AS archive_count, ' +
      `SUM(CASE WHEN is_deleted = 1 THEN 1 ELSE 0 END) AS trash_count FROM ${FROM} WHERE ${where}`,
    filters.params,
  );
  const row = rows[0] ?? {};
  return { drawings: countValue(row['drawings_count']), archive: countValue(row['archive_count']), trash: countValue(row['trash_count']) };
}
