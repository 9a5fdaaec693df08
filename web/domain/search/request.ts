// What the notes store asks the notes search for, and the SQL pieces a request turns into: the
// text conditions (full-text MATCH, LIKE, or none), the base scope of its view with the chips, the
// shared FROM/WHERE shape and the order. Every value of the request is a bound parameter; only the
// constants of this module are put into SQL text.

import type { SqlValue } from '../../platform/adapter/types';
import { chipConditions, dateRangeCondition, kindPredicate, placeCondition, type Chips, type Place } from '../db/listPredicates';
import { placeholders } from '../db/syncedRows';
import { ftsMatchQuery, ftsPhraseQuery, likeClause, searchableText, splitSearchWords, MIN_MATCH_WORD_LENGTH, type SqlClause } from './text';

export type SearchView = 'notes' | 'archive' | 'trash' | 'windows';
type SearchSortBy = 'relevance' | 'updated_at' | 'created_at' | 'title';
type SearchSortDirection = 'asc' | 'desc';

export interface SearchSortOverride {
  readonly sortBy: SearchSortBy;
  readonly sortDirection: SearchSortDirection;
}

export interface SearchRequest extends Chips {
  readonly view: SearchView;
  /** The text typed. */
  readonly queryText: string;
  /** Search the whole text as one phrase. */
  readonly exactMatch?: boolean;
  /** Search titles only. */
  readonly titleOnly?: boolean;
  /** Absent: the place's own order. */
  readonly sortOverride?: SearchSortOverride | null;
  /** On "notes" and "archive": search live and archived notes together. */
  readonly includeArchive?: boolean;
  /** "windows" only: the ids of the notes open in windows, in the order the windows list shows. */
  readonly windowedNoteIds?: readonly string[];
  /** Only the first this many results (the first screen of a long list); absent: all of them. */
  readonly limit?: number;
}

/** What `buildSearchRequest` copies besides view, text and exact match. */
export interface SearchRequestOptions extends Chips {
  readonly titleOnly?: boolean;
  readonly sortOverride?: SearchSortOverride | null;
  readonly includeArchive?: boolean;
}

export type SearchTextMode = 'none' | 'like' | 'match';

const VIEWS: ReadonlySet<string> = new Set<SearchView>(['notes', 'archive', 'trash', 'windows']);
const CHIP_KEYS = ['tagIds', 'tagMatch', 'colorKeys', 'colorMatch', 'dateField', 'dateRangeFrom', 'dateRangeTo'] as const;

/** A request for the notes store: the options' search modes, chips, order and archive flag. */
export function buildSearchRequest(
  view: SearchView,
  queryText: string,
  exactMatch: boolean,
  options: SearchRequestOptions = {},
  windowedNoteIds?: readonly string[],
): SearchRequest {
  const request: Record<string, unknown> = { view, queryText, exactMatch };
  for (const key of ['titleOnly', ...CHIP_KEYS, 'sortOverride', 'includeArchive'] as const) {
    if (options[key] !== undefined) request[key] = options[key];
  }
  if (view === 'windows') request['windowedNoteIds'] = windowedNoteIds ?? [];
  return request as unknown as SearchRequest;
}

/** Refuses what is not a search request, before anything reaches the database. */
export function checkSearchRequest(request: SearchRequest): void {
  if (typeof request !== 'object' || request === null) throw new Error('domain/search: a search request is required');
  if (!VIEWS.has(request.view)) {
    throw new Error(`domain/search: unknown view ${JSON.stringify(request.view)} (expected notes, archive, trash or windows)`);
  }
  if (typeof request.queryText !== 'string') throw new Error('domain/search: queryText must be a string');
  const ids = request.windowedNoteIds;
  if (ids !== undefined && ids !== null && (!Array.isArray(ids) || ids.some((id) => typeof id !== 'string'))) {
    throw new Error('domain/search: windowedNoteIds must be a list of note ids');
  }
  const limit = request.limit;
  if (limit !== undefined && limit !== null && (!Number.isSafeInteger(limit) || limit < 1)) {
    throw new Error('domain/search: limit must be a positive whole number');
  }
  for (const key of ['tagIds', 'colorKeys'] as const) {
    const list = request[key];
    if (list !== undefined && list !== null && (!Array.isArray(list) || list.some((value) => typeof value !== 'string'))) {
      throw new Error(`domain/search: ${key} must be a list of texts`);
    }
  }
}

// --- text conditions --------------------------------------------------------------------------

/** The full-text table the notes search reads; its rowids are those of `entities`. */
export const NOTE_FTS_TABLE = 'entities_note_fts';

const FTS_COLUMNS = ['title', 'body'] as const;
const FTS_TITLE_COLUMNS = ['title'] as const;
const LIKE_COLUMNS = ['n.title', 'n.body'] as const;
const LIKE_TITLE_COLUMNS = ['n.title'] as const;

export interface TextCondition {
  readonly mode: SearchTextMode;
  /** The MATCH query (mode "match"). */
  readonly matchQuery: string | null;
  /** The LIKE condition: all of mode "like", the short words of mode "match"; empty otherwise. */
  readonly like: SqlClause;
  /** The words whose LIKE hits are highlighted. */
  readonly likeWords: readonly string[];
}

const NO_LIKE: SqlClause = { sql: '', params: [] };

/** How the request's text is searched. */
export function textCondition(request: SearchRequest): TextCondition {
  const q = searchableText(request.queryText).trim();
  const ftsColumns = request.titleOnly === true ? FTS_TITLE_COLUMNS : FTS_COLUMNS;
  const likeColumns = request.titleOnly === true ? LIKE_TITLE_COLUMNS : LIKE_COLUMNS;
  if (q === '') return { mode: 'none', matchQuery: null, like: NO_LIKE, likeWords: [] };
  if (request.exactMatch === true) {
    if (Array.from(q).length < MIN_MATCH_WORD_LENGTH) {
      return { mode: 'like', matchQuery: null, like: likeClause([q], likeColumns), likeWords: [q] };
    }
    return { mode: 'match', matchQuery: ftsPhraseQuery(q, ftsColumns), like: NO_LIKE, likeWords: [] };
  }
  const { matchWords, likeWords } = splitSearchWords(q);
  if (matchWords.length === 0) {
    return { mode: 'like', matchQuery: null, like: likeClause(likeWords, likeColumns), likeWords };
  }
  return {
    mode: 'match',
    matchQuery: ftsMatchQuery(matchWords.join(' '), ftsColumns),
    like: likeClause(likeWords, likeColumns),
    likeWords,
  };
}

/** "none" for a blank text, "like" when only LIKE patterns are used, else "match". */
export function searchTextMode(request: SearchRequest): SearchTextMode {
  return textCondition(request).mode;
}

/** Ordering by relevance needs a full-text match. */
export function relevanceUnavailable(request: SearchRequest): boolean {
  return searchTextMode(request) !== 'match';
}

// --- scope and query shape --------------------------------------------------------------------

export interface ScopeClause {
  readonly sql: string;
  readonly params: SqlValue[];
}

const VIEW_PLACE: Readonly<Record<Exclude<SearchView, 'windows'>, Place>> = {
  notes: 'live',
  archive: 'archive',
  trash: 'trash',
};

/** Live notes, archived or not: the "notes" and "archive" views with `includeArchive`. */
export const LIVE_AND_ARCHIVED_NOTES = "n.kind = 'note' AND n.is_conflict_copy = 0 AND n.is_deleted = 0";

/** The request lists live and archived notes together. */
export function includesArchive(request: SearchRequest): boolean {
  return (request.view === 'notes' || request.view === 'archive') && request.includeArchive === true;
}

/** The windowed ids without duplicates, in their order. */
export function windowedIds(request: SearchRequest): string[] {
  return [...new Set(request.windowedNoteIds ?? [])];
}

/** The notes of the request's view, or null for a "windows" request with no ids. */
export function baseScope(request: SearchRequest): ScopeClause | null {
  if (request.view === 'windows') {
    // Notes in any state, conflict copies included. The windows list is short: bound whole.
    const ids = windowedIds(request);
    if (ids.length === 0) return null;
    return { sql: `n.kind = 'note' AND n.id IN (${placeholders(ids.length)})`, params: ids };
  }
  if (includesArchive(request)) return { sql: LIVE_AND_ARCHIVED_NOTES, params: [] };
  return { sql: kindPredicate('note', { prefix: 'n.', place: VIEW_PLACE[request.view] }), params: [] };
}

/** Every note the place counts look at: live and archive, no conflict copies. */
export const COUNT_BASE: ScopeClause = {
  sql: `n.kind = 'note' AND n.is_conflict_copy = 0 AND ((${placeCondition('live', 'n.')}) OR (${placeCondition('archive', 'n.')}))`,
  params: [],
};

/**
 * The full-text table first, joined to its entity row by rowid. CROSS JOIN keeps the full-text
 * table the outer loop, so SQLite runs the MATCH once and looks each hit's entity up by rowid;
 * with a plain JOIN the planner may walk the notes and run the full-text query again per note.
 */
const MATCH_FROM = `${NOTE_FTS_TABLE} CROSS JOIN entities n ON n.rowid = ${NOTE_FTS_TABLE}.rowid`;
const PLAIN_FROM = 'entities n';

/**
 * The tag's links first, joined to their entity rows by id. With a tag chip the place's notes are
 * reached through that tag's links rather than by walking the whole place and looking each note's
 * links up: a tag is usually on a few of the notes. CROSS JOIN keeps the links the outer loop.
 */
const TAG_DRIVEN_FROM = 'entity_tags chip_drive CROSS JOIN entities n ON n.id = chip_drive.entity_id';
const TAG_DRIVER = 'chip_drive.tag_id = ? AND chip_drive.is_deleted = 0';

/**
 * The tag whose links may lead the statement: with every tag to match, the first of them; with
 * any tag, the only one (with several, a note carrying two of them would come twice). None for
 * the open notes, whose few ids lead better.
 */
function drivingTag(request: SearchRequest): string | null {
  if (request.view === 'windows') return null;
  const tagIds = [...new Set(request.tagIds ?? [])];
  if (tagIds.length === 0) return null;
  if (request.tagMatch === 'all' || tagIds.length === 1) return tagIds[0] ?? null;
  return null;
}

export interface QueryShape {
  readonly mode: SearchTextMode;
  readonly from: string;
  readonly where: string;
  readonly params: SqlValue[];
}

export interface QueryShapeOptions {
  /**
   * Reach the notes through a tag chip's links where there is one (the default). Off, the FROM is
   * the plain notes table or the full-text table, for statements that put their own FROM around
   * the WHERE.
   */
  readonly tagDriven?: boolean;
}

/**
 * FROM and WHERE of the request's text and chip conditions over `base`. The WHERE keeps every chip
 * condition whatever leads the statement, so the FROM only changes the way to the same notes.
 */
export function queryShape(
  request: SearchRequest,
  base: ScopeClause,
  text: TextCondition = textCondition(request),
  options: QueryShapeOptions = {},
): QueryShape {
  const chips = chipConditions('n', request);
  const dates = dateRangeCondition('n', request);
  const chipSql = [...chips.conditions, ...dates.conditions].map((condition) => ` AND ${condition}`).join('');
  const chipParams = [...chips.params, ...dates.params];

  if (text.mode === 'match') {
    const likeSql = text.like.sql === '' ? '' : ` AND (${text.like.sql})`;
    return {
      mode: 'match',
      from: MATCH_FROM,
      where: `${NOTE_FTS_TABLE} MATCH ? AND ${base.sql}${likeSql}${chipSql}`,
      params: [text.matchQuery, ...base.params, ...text.like.params, ...chipParams],
    };
  }
  const tag = options.tagDriven === false ? null : drivingTag(request);
  const from = tag === null ? PLAIN_FROM : TAG_DRIVEN_FROM;
  const driverSql = tag === null ? '' : ` AND ${TAG_DRIVER}`;
  const driverParams: SqlValue[] = tag === null ? [] : [tag];
  if (text.mode === 'like') {
    return {
      mode: 'like',
      from,
      where: `(${text.like.sql}) AND ${base.sql}${chipSql}${driverSql}`,
      params: [...text.like.params, ...base.params, ...chipParams, ...driverParams],
    };
  }
  return { mode: 'none', from, where: `${base.sql}${chipSql}${driverSql}`, params: [...base.params, ...chipParams, ...driverParams] };
}

// --- order ------------------------------------------------------------------------------------

const PINNED_FIRST = 'n.is_pinned DESC, CASE WHEN n.is_pinned = 1 THEN n.position END DESC, ';
/** The order of full-text hits by relevance (last in the order of a search that has no other). */
export const RELEVANCE_ORDER = `bm25(${NOTE_FTS_TABLE}), n.rowid DESC`;
const SORT_COLUMNS: ReadonlySet<string> = new Set(['updated_at', 'created_at', 'title']);
const SORT_DIRECTIONS: ReadonlyMap<string, string> = new Map([
  ['asc', 'ASC'],
  ['desc', 'DESC'],
]);

function placeOrder(request: SearchRequest): string {
  if (pinnedFirst(request)) {
    return 'CASE WHEN n.is_pinned = 0 THEN n.created_at END DESC, n.rowid DESC';
  }
  switch (request.view) {
    case 'archive':
      return 'n.created_at DESC, n.rowid DESC';
    case 'trash':
      return 'n.deleted_at DESC, n.rowid DESC';
    default:
      return 'n.position DESC';
  }
}

/** The "notes" view and any view with the archive: pinned notes first, by their position. */
export function pinnedFirst(request: SearchRequest): boolean {
  return request.view === 'notes' || includesArchive(request);
}

/** A sort override is active unless it asks for relevance where there is no full-text match. */
export function overrideActive(request: SearchRequest, mode: SearchTextMode): boolean {
  const override = request.sortOverride;
  if (override === undefined || override === null) return false;
  return !(override.sortBy === 'relevance' && mode !== 'match');
}

/** The ORDER BY text of the request in the given mode. */
export function orderClause(request: SearchRequest, mode: SearchTextMode): string {
  const fallback = mode === 'match' ? RELEVANCE_ORDER : placeOrder(request);
  let order = fallback;
  if (overrideActive(request, mode)) {
    const { sortBy, sortDirection } = request.sortOverride as SearchSortOverride;
    const direction = SORT_DIRECTIONS.get(sortDirection);
    if (sortBy !== 'relevance' && SORT_COLUMNS.has(sortBy) && direction !== undefined) {
      // The column comes from the fixed list above, never from the request's text.
      order = `n.${sortBy} ${direction}, n.rowid ${direction}`;
    }
  }
  return pinnedFirst(request) ? PINNED_FIRST + order : order;
}
