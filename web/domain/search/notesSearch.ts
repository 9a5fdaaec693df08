// The notes search: the notes of a view that meet a request's text and chip conditions, with
// highlighted snippets, and the counts of the live and archive places under the same conditions.
// Words of three or more code points go through the trigram index `entities_note_fts`; LIKE
// patterns are used only for shorter words. A failing statement rejects with the database's error.

import type { SelectOptions, SqlStatements, SqlValue } from '../../platform/adapter/types';
import { hasIndex } from '../db/indexes';
import { EMPTY_UNCHANGED_INDEX } from '../db/listPredicates';
import { IDS_IN_PARAM, idsParam } from '../db/syncedRows';
import { toListedNote, toNoteRecord, type ListedNote, type NoteRecord } from '../notes/noteRecord';
import { untouchedEmptyNote } from '../notes/untouchedEmptyNote';
import {
  baseScope,
  checkSearchRequest,
  COUNT_BASE,
  NOTE_FTS_TABLE,
  RELEVANCE_ORDER,
  orderClause,
  overrideActive,
  pinnedFirst,
  queryShape,
  textCondition,
  windowedIds,
  type QueryShape,
  type ScopeClause,
  type SearchRequest,
  type TextCondition,
} from './request';
import {
  findHit,
  hasMatchedPart,
  likeSnippet,
  splitMarkedSnippet,
  SNIPPET_ELLIPSIS,
  SNIPPET_END_MARK,
  SNIPPET_START_MARK,
  SNIPPET_TOKENS,
  type SnippetPart,
} from './snippets';
import { expandWord } from './text';

/** A found note: its list record with the highlighted pieces of its body and title. */
export interface NoteSearchResult extends NoteRecord {
  /** Pieces of the body around the hits; empty when there is no body snippet. */
  readonly snippetParts: SnippetPart[];
  /** Pieces of the title, present when the title carries a hit. */
  readonly titleSnippetParts?: SnippetPart[];
}

export interface Statement {
  readonly sql: string;
  readonly params: SqlValue[];
}

/** The record columns on the alias "n" (the full-text table has columns of the same names). */
const SEARCH_RECORD_COLUMNS =
  'n.id AS id, n.title AS title, n.content_type AS content_type, n.color AS color, n.is_pinned AS is_pinned, ' +
  'n.is_archived AS is_archived, n.is_deleted AS is_deleted, n.created_at AS created_at, n.updated_at AS updated_at, ' +
  'n.deleted_at AS deleted_at, n.device_id AS device_id, n.local_seq AS local_seq, ' +
  'n.is_conflict_copy AS is_conflict_copy, n.conflict_of_id AS conflict_of_note_id, n.position AS position, ' +
  "n.body IN ('', char(10)) AS content_is_whole";

/** With the first 600 characters of the body, which the snippets of short words are cut from. */
const SEARCH_LIST_COLUMNS = `${SEARCH_RECORD_COLUMNS}, substr(n.body, 1, 600) AS content`;

/** A whole list's entries (`ListedNote`): order, place and change marks. */
const SEARCH_LISTED_COLUMNS =
  'n.id AS id, n.is_pinned AS is_pinned, n.is_archived AS is_archived, n.is_deleted AS is_deleted, n.position AS position, ' +
  'n.created_at AS created_at, n.updated_at AS updated_at, n.deleted_at AS deleted_at, n.local_seq AS local_seq';

const SNIPPET_COLUMNS =
  `snippet(${NOTE_FTS_TABLE}, 1, ?, ?, '${SNIPPET_ELLIPSIS}', ${SNIPPET_TOKENS}) AS title_snippet, ` +
  `snippet(${NOTE_FTS_TABLE}, 2, ?, ?, '${SNIPPET_ELLIPSIS}', ${SNIPPET_TOKENS}) AS content_snippet`;

const SNIPPET_PARAMS: SqlValue[] = [SNIPPET_START_MARK, SNIPPET_END_MARK, SNIPPET_START_MARK, SNIPPET_END_MARK];

const NOT_UNTOUCHED_EMPTY = ` AND NOT (${untouchedEmptyNote('n.')})`;

/** The notes the place counts look at, untouched empty notes left out; text and chips follow it. */
const COUNT_SCOPE: ScopeClause = { sql: COUNT_BASE.sql + NOT_UNTOUCHED_EMPTY, params: COUNT_BASE.params };

/**
 * How many of the place's first notes (in the search's order) the first page of a short-word
 * search tries before it turns to the rest, for each note the page asks for. Putting only the first
 * few thousand keys in order is a bounded sort; common short words fill the page from them.
 */
const FIRST_PAGE_PREFIX_PER_NOTE = 16;

/** What a search statement reads besides the order: records with what their snippets are made of, or list entries. */
export interface SearchStatementShape {
  /**
   * "snippets" (the default): records with their first 600 characters and the full-text snippets;
   * "entries": a whole list's entries, untouched empty notes left out.
   */
  readonly columns?: 'snippets' | 'entries';
  /** Only these notes (the cards that show), in no particular order. */
  readonly ids?: readonly string[];
  /** The database has the index of the notes place's keys (`NOTE_PLACE_KEYS_INDEX`). */
  readonly placeKeysIndex?: boolean;
}

/**
 * The index of the keys of the notes place's order (the desktop host adds it): the first page of
 * a short-word search puts the place in order from it rather than from the table, whose rows hold
 * those keys after the text.
 */
const NOTE_PLACE_KEYS_INDEX = 'idx_entities_note_place_created';

/**
 * The statement of `searchNotes`, or null when the request can find nothing (no windowed ids).
 * `prefixRows` sets how many notes in order the first page of a short-word search tries first
 * (by default `FIRST_PAGE_PREFIX_PER_NOTE` for each note of the limit).
 */
export function searchNotesStatement(
  request: SearchRequest,
  text: TextCondition = textCondition(request),
  prefixRows?: number,
  form: SearchStatementShape = {},
): Statement | null {
  checkSearchRequest(request);
  const base = baseScope(request);
  if (base === null) return null;
  const shape = queryShape(request, base, text);
  const order = orderClause(request, shape.mode);
  const limited = request.limit !== undefined && request.limit !== null;
  const bare = form.columns === 'entries';
  if (limited && shape.mode === 'like' && pinnedFirst(request) && form.ids === undefined && !bare) {
    const limit = request.limit as number;
    const prefix = prefixRows ?? limit * FIRST_PAGE_PREFIX_PER_NOTE;
    return likeFirstPageStatement(request, base, text, order, limit, prefix, form.placeKeysIndex === true);
  }
  if (form.ids !== undefined) return idsStatement(request, base, text, form.ids);
  const limit = limited ? ' LIMIT ?' : '';
  const limitParams: SqlValue[] = limited ? [request.limit as number] : [];
  if (shape.mode === 'match' && !bare && limited) {
    // A first page: every hit is put in order by its keys alone, and only the page's rows are read
    // with their text and snippets (the row values of a sorted query are worked out for every row
    // it sorts: snippets of tens of thousands of hits). "+" keeps the rowid test a filter on the
    // full-text scan: as a constraint of the full-text table it would run the MATCH once per row.
    const commonWord = byPlaceKeys(request, base, shape, order);
    const page = commonWord?.page ?? `SELECT ${NOTE_FTS_TABLE}.rowid FROM ${shape.from} WHERE ${shape.where} ORDER BY ${order}${limit}`;
    return {
      sql: `${commonWord?.with ?? ''}SELECT ${SEARCH_LIST_COLUMNS}, ${SNIPPET_COLUMNS} FROM ${shape.from} WHERE ${shape.where} AND +${NOTE_FTS_TABLE}.rowid IN (${page}) ORDER BY ${order}${limit}`,
      params: [
        ...(commonWord?.withParams ?? []),
        ...SNIPPET_PARAMS,
        ...shape.params,
        ...(commonWord?.pageParams(limitParams) ?? [...shape.params, ...limitParams]),
        ...limitParams,
      ],
    };
  }
  if (shape.mode === 'match' && !bare) {
    return {
      sql: `SELECT ${SEARCH_LIST_COLUMNS}, ${SNIPPET_COLUMNS} FROM ${shape.from} WHERE ${shape.where} ORDER BY ${order}${limit}`,
      params: [...SNIPPET_PARAMS, ...shape.params, ...limitParams],
    };
  }
  const columns = bare ? SEARCH_LISTED_COLUMNS : SEARCH_LIST_COLUMNS;
  return {
    sql: `SELECT ${columns} FROM ${shape.from} WHERE ${shape.where}${bare ? NOT_UNTOUCHED_EMPTY : ''} ORDER BY ${order}${limit}`,
    params: [...shape.params, ...limitParams],
  };
}

/** From how many hits on a word its first page walks the place's keys rather than each hit's note. */
export const COMMON_WORD_HITS = 2000;

/**
 * The first page of a plain word search in relevance order (no other condition, no other order),
 * found either way as the word asks: a rare word's hits are looked up one by one in the notes
 * table, as any first page's; once it has `COMMON_WORD_HITS` hits, the hits (with their scores)
 * are put beside the place's keys walked in their covering index instead. Each hit's lookup reads
 * the note's row in a table that holds the bodies: at 100,000 notes a common word read most of it,
 * 2.7 s on a cold cache against 0.7 s through the index. A probe of the first hits decides, in the
 * statement itself: each part starts from it and stops at once unless it is the one.
 * Null for any other request.
 */
function byPlaceKeys(
  request: SearchRequest,
  base: ScopeClause,
  shape: QueryShape,
  order: string,
): { with: string; withParams: SqlValue[]; page: string; pageParams: (limit: SqlValue[]) => SqlValue[] } | null {
  const plain =
    request.view !== 'windows' && shape.where === `${NOTE_FTS_TABLE} MATCH ? AND ${base.sql}` && order.endsWith(RELEVANCE_ORDER);
  if (!plain) return null;
  const match = shape.params[0] ?? null;
  const scored = `${order.slice(0, order.length - RELEVANCE_ORDER.length)}hits.score, n.rowid DESC`;
  return {
    with:
      `WITH probe AS (SELECT count(*) AS hits FROM (SELECT 1 FROM ${NOTE_FTS_TABLE} WHERE ${NOTE_FTS_TABLE} MATCH ? LIMIT ${COMMON_WORD_HITS})), ` +
      `hits AS MATERIALIZED (SELECT rowid AS r, bm25(${NOTE_FTS_TABLE}) AS score FROM ${NOTE_FTS_TABLE} WHERE ${NOTE_FTS_TABLE} MATCH ?) `,
    withParams: [match, match],
    page:
      `SELECT r FROM (SELECT ${NOTE_FTS_TABLE}.rowid AS r FROM probe CROSS JOIN ${shape.from} ` +
      `WHERE probe.hits < ${COMMON_WORD_HITS} AND ${shape.where} ORDER BY ${order} LIMIT ?) UNION ALL ` +
      `SELECT r FROM (SELECT n.rowid AS r FROM probe CROSS JOIN entities n CROSS JOIN hits ON hits.r = n.rowid ` +
      `WHERE probe.hits >= ${COMMON_WORD_HITS} AND ${base.sql} ORDER BY ${scored} LIMIT ?)`,
    pageParams: (limit) => [...shape.params, ...limit, ...base.params, ...limit],
  };
}

/**
 * The statement of the request's notes among `ids`, in no order (the cards put them in theirs).
 * Found by their ids: a sorted statement walks the place in its order and tests every note on the
 * way (1 s for two letters at 100,000 notes), and a relevance order works out the statistics of
 * every hit's phrases first (1.3 s for a common word), for a screen of cards.
 */
function idsStatement(request: SearchRequest, base: ScopeClause, text: TextCondition, ids: readonly string[]): Statement {
  const columns = SEARCH_LIST_COLUMNS;
  if (text.mode === 'match') {
    // Through their rowids in the full-text table itself: its hits are never looked up in the
    // notes table one by one.
    const shape = queryShape(request, base, text);
    return {
      sql:
        `SELECT ${columns}, ${SNIPPET_COLUMNS} FROM ${shape.from} WHERE ${shape.where} ` +
        `AND ${NOTE_FTS_TABLE}.rowid IN (SELECT rowid FROM entities WHERE id IN ${IDS_IN_PARAM})`,
      params: [...SNIPPET_PARAMS, ...shape.params, idsParam(ids)],
    };
  }
  // The ids lead; a tag chip stays a condition of the WHERE.
  const shape = queryShape(request, base, text, { tagDriven: false });
  return {
    sql: `SELECT ${columns} FROM ${IDS_IN_PARAM} AS wanted CROSS JOIN entities n ON n.id = wanted.value WHERE ${shape.where}`,
    params: [idsParam(ids), ...shape.params],
  };
}

const NO_TEXT: TextCondition = { mode: 'none', matchQuery: null, like: { sql: '', params: [] }, likeWords: [] };

/**
 * The first `limit` notes of a LIKE search over the notes place (with or without the archive).
 * LIKE runs its patterns over every body it is asked about, so rather than testing all notes of
 * the place and keeping the first few, the notes of the place (chips applied) are put in the
 * search's order by their keys alone, and the patterns are tried on them in that order until the
 * page is full: same notes, same order as the first ones of the whole search. The place holds most
 * notes, so its keys are read in one pass over the table (NOT INDEXED) rather than row by row
 * through an index. The inner LIMIT keeps SQLite from dropping the inner ORDER BY or flattening
 * the subquery into the join: its rows come out in that order and the outer query sorts nothing.
 *
 * Sorting every key of a large place costs more than the patterns need, so the keys come in two
 * parts joined by UNION ALL: the first `prefixRows` keys (a sort that keeps only that many), then
 * the keys after them. The order ends on the rowid, so the two parts meet without a gap or an
 * overlap; the compound's LIMIT stops at a full page, and the second part, which sorts every key,
 * only starts when the first one holds too few matches.
 *
 * Where the database has the index of the place's keys, the keys of the place's own order are read
 * from it instead: the table holds them after each note's text, and a pass over the table reads
 * every text to reach them. The place's scope (a kind, no conflict copies, not deleted) is the
 * index's condition.
 */
function likeFirstPageStatement(
  request: SearchRequest,
  base: ScopeClause,
  text: TextCondition,
  order: string,
  limit: number,
  prefixRows: number,
  keysIndex: boolean,
): Statement {
  const scope = queryShape(request, base, NO_TEXT, { tagDriven: false });
  // The index holds the keys of the place's own order only; a sort chosen over the table still.
  const fromIndex = keysIndex && !overrideActive(request, 'like');
  const keysFrom = fromIndex ? `entities n INDEXED BY ${NOTE_PLACE_KEYS_INDEX}` : 'entities n NOT INDEXED';
  const part = (keys: string) =>
    `SELECT ${SEARCH_LIST_COLUMNS} FROM (SELECT n.rowid AS row_key FROM ${keysFrom} WHERE ${scope.where} ` +
    `ORDER BY ${order} ${keys}) AS ordered CROSS JOIN entities n ON n.rowid = ordered.row_key WHERE ${text.like.sql}`;
  const prefix = Math.max(1, Math.floor(prefixRows));
  return {
    sql: `${part('LIMIT ?')} UNION ALL ${part('LIMIT -1 OFFSET ?')} LIMIT ?`,
    params: [...scope.params, prefix, ...text.like.params, ...scope.params, prefix, ...text.like.params, limit],
  };
}

/**
 * The notes of a place (live or archive), or those of them that are empty and never changed (the
 * untouched candidates, through their index when the database has it).
 */
const placeNotes = (archived: 0 | 1, emptyUnchanged: boolean, indexed: boolean) =>
  (emptyUnchanged && indexed ? `FROM entities n INDEXED BY ${EMPTY_UNCHANGED_INDEX}` : 'FROM entities n') +
  ` WHERE n.kind = 'note' AND n.is_deleted = 0 AND n.is_conflict_copy = 0 AND n.is_archived = ${archived}` +
  (emptyUnchanged ? " AND n.created_at = n.updated_at AND n.body IN ('', char(10))" : '');

const untouchedOf = (archived: 0 | 1, indexed: boolean) =>
  `(SELECT count(*) ${placeNotes(archived, true, indexed)} AND NOT EXISTS ` +
  '(SELECT 1 FROM entity_tags et WHERE et.entity_id = n.id AND et.is_deleted = 0))';

/**
 * The counts when nothing narrows them (no text, no chip, no date), as the places show them at
 * start: each place's notes less its untouched ones, both counted in indexes (the place's notes,
 * and the empty notes that never changed) without a pass over every note.
 */
const plainCountStatement = (indexed: boolean): Statement => ({
  sql:
    `SELECT (SELECT count(*) ${placeNotes(0, false, indexed)}) - ${untouchedOf(0, indexed)} AS notes_count, ` +
    `(SELECT count(*) ${placeNotes(1, false, indexed)}) - ${untouchedOf(1, indexed)} AS archive_count`,
  params: [],
});
const PLAIN_COUNT_STATEMENTS = { indexed: plainCountStatement(true), plain: plainCountStatement(false) };

/** What a count statement may rely on in the database. */
export interface CountStatementOptions {
  /** The database has the index of the empty unchanged notes (`EMPTY_UNCHANGED_INDEX`). */
  readonly emptyUnchangedIndex?: boolean;
}

/** The statement of `countNotesByPlace`; the request's view does not matter. */
export function countNotesStatement(request: SearchRequest, options: CountStatementOptions = {}): Statement {
  checkSearchRequest(request);
  const shape = queryShape(request, COUNT_SCOPE);
  if (shape.mode === 'none' && shape.where === COUNT_SCOPE.sql && shape.params.length === 0) {
    return options.emptyUnchangedIndex === true ? PLAIN_COUNT_STATEMENTS.indexed : PLAIN_COUNT_STATEMENTS.plain;
  }
  return {
    sql:
      'SELECT SUM(CASE WHEN n.is_deleted = 0 AND n.is_archived = 0 THEN 1 ELSE 0 END) AS notes_count, ' +
      'SUM(CASE WHEN n.is_deleted = 0 AND n.is_archived = 1 THEN 1 ELSE 0 END) AS archive_count ' +
      `FROM ${shape.from} WHERE ${shape.where}`,
    params: shape.params,
  };
}

export interface SearchScope {
  /** The FROM text. */
  readonly from: string;
  /** The alias of the notes' `entities` row in it. */
  readonly alias: 'n';
  readonly where: string;
  readonly params: SqlValue[];
}

/**
 * The FROM, alias, WHERE and parameters of the request's notes without untouched empty notes, or
 * null for a "windows" request with no ids. Further tables joined to it should join to the alias
 * by key, so the full-text table stays the outer loop.
 */
export function searchScopeQuery(request: SearchRequest): SearchScope | null {
  checkSearchRequest(request);
  const base = baseScope(request);
  if (base === null) return null;
  const shape = queryShape(request, base);
  return { from: shape.from, alias: 'n', where: shape.where + NOT_UNTOUCHED_EMPTY, params: shape.params };
}

function firstHitWord(text: string | null, words: readonly string[]): string | null {
  for (const word of words) if (findHit(text, word) !== null) return word;
  return null;
}

function likeSnippets(record: NoteRecord, hitWords: readonly string[], titleOnly: boolean): NoteSearchResult {
  if (titleOnly) {
    const word = firstHitWord(record.title, hitWords);
    if (word === null) return { ...record, snippetParts: [] };
    return { ...record, snippetParts: [], titleSnippetParts: likeSnippet(record.title, word) };
  }
  const inContent = firstHitWord(record.content, hitWords);
  if (inContent !== null) return { ...record, snippetParts: likeSnippet(record.content, inContent) };
  const inTitle = firstHitWord(record.title, hitWords);
  if (inTitle !== null) return { ...record, snippetParts: [], titleSnippetParts: likeSnippet(record.title, inTitle) };
  // The hit lies beyond the part of the body that search reads carry.
  return { ...record, snippetParts: [] };
}

function matchSnippets(record: NoteRecord, titleSnippet: unknown, contentSnippet: unknown, titleOnly: boolean): NoteSearchResult {
  const titleParts = splitMarkedSnippet(typeof titleSnippet === 'string' ? titleSnippet : null);
  if (titleOnly) return { ...record, snippetParts: [], titleSnippetParts: titleParts };
  const bodyParts = splitMarkedSnippet(typeof contentSnippet === 'string' ? contentSnippet : null);
  const result: NoteSearchResult = { ...record, snippetParts: hasMatchedPart(bodyParts) ? bodyParts : [] };
  return hasMatchedPart(titleParts) ? { ...result, titleSnippetParts: titleParts } : result;
}

/** The results in the "windows" order (the order of the windowed ids) unless the request orders them otherwise. */
function inWindowsOrder<T extends ListedNote>(request: SearchRequest, mode: TextCondition['mode'], results: T[]): T[] {
  if (request.view !== 'windows' || overrideActive(request, mode)) return results;
  const rank = new Map(windowedIds(request).map((id, index) => [id, index] as const));
  const last = rank.size;
  return results
    .map((result, index) => ({ result, index }))
    .sort((a, b) => (rank.get(a.result.id) ?? last) - (rank.get(b.result.id) ?? last) || a.index - b.index)
    .map(({ result }) => result);
}

/** Reads a statement of records with their snippets. */
async function readWithSnippets(
  adapter: SqlStatements,
  request: SearchRequest,
  text: TextCondition,
  statement: Statement,
  options: SelectOptions,
): Promise<NoteSearchResult[]> {
  const rows = await adapter.select(statement.sql, statement.params, options);
  const titleOnly = request.titleOnly === true;
  if (text.mode === 'match') {
    return rows.map((row) => matchSnippets(toNoteRecord(row), row['title_snippet'], row['content_snippet'], titleOnly));
  }
  if (text.mode === 'like') {
    const hitWords = [...new Set(text.likeWords.flatMap((word) => expandWord(word)))];
    return rows.map((row) => likeSnippets(toNoteRecord(row), hitWords, titleOnly));
  }
  return rows.map((row) => ({ ...toNoteRecord(row), snippetParts: [] }));
}

/**
 * The notes of the request's view that meet its text and chip conditions, in the request's order,
 * with their snippets (each record carries the first 600 characters of its body). Meant for a page
 * of results (`limit`): `searchListedNotes` reads a whole result, `searchNoteSnippets` the snippets
 * of the notes that show.
 * `options` may name a `supersede` key: a newer search of the page under the same key supersedes
 * this one, which then rejects with an error that `isSupersededError` recognises.
 */
export async function searchNotes(
  adapter: SqlStatements,
  request: SearchRequest,
  options: SelectOptions = {},
): Promise<NoteSearchResult[]> {
  checkSearchRequest(request);
  const text = textCondition(request);
  const placeKeysIndex =
    text.mode === 'like' && pinnedFirst(request) && (await hasIndex(adapter, NOTE_PLACE_KEYS_INDEX).catch(() => false));
  const statement = searchNotesStatement(request, text, undefined, { placeKeysIndex });
  if (statement === null) return [];
  return inWindowsOrder(request, text.mode, await readWithSnippets(adapter, request, text, statement, options));
}

/**
 * The same notes in the same order as a whole list's entries (no title, colour or text), untouched
 * empty notes left out: a whole result crosses to the page in a few bytes a note.
 */
export async function searchListedNotes(
  adapter: SqlStatements,
  request: SearchRequest,
  options: SelectOptions = {},
): Promise<ListedNote[]> {
  checkSearchRequest(request);
  const text = textCondition(request);
  const statement = searchNotesStatement(request, text, undefined, { columns: 'entries' });
  if (statement === null) return [];
  const rows = await adapter.select(statement.sql, statement.params, options);
  return inWindowsOrder(request, text.mode, rows.map(toListedNote));
}

/**
 * Those of `ids` that meet the request, with their snippets as `searchNotes` gives them, in no
 * particular order; a note that no longer meets it is left out. The request's limit is ignored.
 */
export async function searchNoteSnippets(
  adapter: SqlStatements,
  request: SearchRequest,
  ids: readonly string[],
  options: SelectOptions = {},
): Promise<NoteSearchResult[]> {
  checkSearchRequest(request);
  if (ids.length === 0) return [];
  const { limit: _limit, ...whole } = request;
  const text = textCondition(whole);
  const statement = searchNotesStatement(whole, text, undefined, { ids });
  if (statement === null) return [];
  return readWithSnippets(adapter, whole, text, statement, options);
}

export interface PlaceCounts {
  readonly notes: number;
  readonly archive: number;
}

function count(value: unknown): number {
  return typeof value === 'number' ? value : 0;
}

/**
 * How many notes of the live and archive places meet the request's text and chip conditions,
 * untouched empty notes left out.
 */
export async function countNotesByPlace(adapter: SqlStatements, request: SearchRequest, options: SelectOptions = {}): Promise<PlaceCounts> {
  const statement = countNotesStatement(request, { emptyUnchangedIndex: await hasIndex(adapter, EMPTY_UNCHANGED_INDEX) });
  const rows = await adapter.select(statement.sql, statement.params, options);
  const row = rows[0];
  return { notes: count(row?.['notes_count']), archive: count(row?.['archive_count']) };
}

/**
 * How many notes the request lists: the length of its whole result, untouched empty notes left
 * out (0 for a "windows" request with no ids). Counted without reading the notes.
 */
export async function countListedNotes(adapter: SqlStatements, request: SearchRequest, options: SelectOptions = {}): Promise<number> {
  const scope = searchScopeQuery(request);
  if (scope === null) return 0;
  const rows = await adapter.select(`SELECT COUNT(*) AS listed FROM ${scope.from} WHERE ${scope.where}`, scope.params, options);
  return count(rows[0]?.['listed']);
}
