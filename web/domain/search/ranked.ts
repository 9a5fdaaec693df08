// A search's whole result in two reads, neither of them a large answer: first the notes that meet
// the request, in its order, as row keys alone (with each one's place); then their list entries in
// windows of a few thousand keys, each window found by key. The text conditions run once over the
// bodies: the counts of the live and archive places are taken from that same first read (it covers
// both places where the view has counts), where a count statement of its own would run the LIKE
// patterns over every body a second time.

import type { SelectOptions, SqlStatements, SqlValue } from '../../platform/adapter/types';
import { NOTE_LISTED_COLUMNS, toListedNote, type ListedNote } from '../notes/noteRecord';
import { untouchedEmptyNote } from '../notes/untouchedEmptyNote';
import type { PlaceCounts } from './notesSearch';
import {
  baseScope,
  checkSearchRequest,
  includesArchive,
  LIVE_AND_ARCHIVED_NOTES,
  orderClause,
  overrideActive,
  queryShape,
  textCondition,
  windowedIds,
  type SearchRequest,
} from './request';

/** How many notes one window of a result's entries holds: a few hundred kilobytes of answer. */
export const RESULT_WINDOW_SIZE = 5000;

/** A search's result as row keys in its order, and the place counts under its conditions. */
export interface RankedResult {
  /** The row keys of the notes the view lists, in the request's order; untouched empty notes left out. */
  readonly rowids: readonly number[];
  /** The counts of the live and archive places under the same conditions; null for the trash and the open notes. */
  readonly counts: PlaceCounts | null;
}

interface RankedStatement {
  readonly sql: string;
  readonly params: SqlValue[];
  /** The statement covers the live and archive places both, for their counts. */
  readonly bothPlaces: boolean;
}

/** The views whose searches show the counts of the live and archive places. */
const countsPlaces = (request: SearchRequest) => request.view === 'notes' || request.view === 'archive';

/**
 * The statement of `rankSearchResult`, or null when the request can find nothing (no windowed
 * ids). Where the view has place counts it reads the notes of both places in the view's order
 * (the view's own notes keep their order among them).
 */
function rankedStatement(request: SearchRequest): RankedStatement | null {
  checkSearchRequest(request);
  const text = textCondition(request);
  const bothPlaces = countsPlaces(request);
  const base = bothPlaces ? { sql: LIVE_AND_ARCHIVED_NOTES, params: [] } : baseScope(request);
  if (base === null) return null;
  const shape = queryShape(request, base, text);
  const ids = request.view === 'windows' ? ', n.id AS i' : '';
  return {
    sql:
      `SELECT n.rowid AS r, n.is_archived AS a${ids} FROM ${shape.from} ` +
      `WHERE ${shape.where} AND NOT (${untouchedEmptyNote('n.')}) ORDER BY ${orderClause(request, shape.mode)}`,
    params: shape.params,
    bothPlaces,
  };
}

interface RankedRow {
  readonly rowid: number;
  readonly archived: boolean;
  readonly id: string;
}

/** The rows of the open notes in the windows order, unless the request orders them otherwise. */
function inWindowsOrder(request: SearchRequest, rows: RankedRow[]): RankedRow[] {
  if (overrideActive(request, textCondition(request).mode)) return rows;
  const rank = new Map(windowedIds(request).map((id, index) => [id, index] as const));
  const last = rank.size;
  return rows
    .map((row, index) => ({ row, index }))
    .sort((a, b) => (rank.get(a.row.id) ?? last) - (rank.get(b.row.id) ?? last) || a.index - b.index)
    .map(({ row }) => row);
}

/**
 * The notes of the request's view that meet its text and chip conditions, as row keys in the
 * request's order (the same notes and order as `searchListedNotes`), and the counts of the live
 * and archive places as `countNotesByPlace` gives them, where the view shows them.
 * `options` may name a `supersede` key (see `searchNotes`).
 */
export async function rankSearchResult(adapter: SqlStatements, request: SearchRequest, options: SelectOptions = {}): Promise<RankedResult> {
  const statement = rankedStatement(request);
  if (statement === null) return { rowids: [], counts: null };
  const found = await adapter.select(statement.sql, statement.params, options);
  let rows: RankedRow[] = found.map((row) => ({ rowid: Number(row['r']), archived: row['a'] === 1, id: String(row['i'] ?? '') }));
  if (request.view === 'windows') rows = inWindowsOrder(request, rows);
  if (!statement.bothPlaces) return { rowids: rows.map((row) => row.rowid), counts: null };
  let archive = 0;
  for (const row of rows) if (row.archived) archive += 1;
  const counts = { notes: rows.length - archive, archive };
  if (includesArchive(request)) return { rowids: rows.map((row) => row.rowid), counts };
  const archived = request.view === 'archive';
  const rowids: number[] = [];
  for (const row of rows) if (row.archived === archived) rowids.push(row.rowid);
  return { rowids, counts };
}

// json_each has an "id" column of its own: every column is named with its table.
const WINDOW_COLUMNS = NOTE_LISTED_COLUMNS.split(', ')
  .map((column) => `n.${column} AS ${column}`)
  .join(', ');

/**
 * The list entries of the notes of those row keys, in that order (at most `RESULT_WINDOW_SIZE`
 * of them: one window). A key whose note is gone is left out.
 */
export async function readResultWindow(
  adapter: SqlStatements,
  rowids: readonly number[],
  options: SelectOptions = {},
): Promise<ListedNote[]> {
  if (rowids.length === 0) return [];
  if (rowids.length > RESULT_WINDOW_SIZE || rowids.some((rowid) => !Number.isSafeInteger(rowid))) {
    throw new Error(`domain/search: a window holds at most ${RESULT_WINDOW_SIZE} row keys`);
  }
  const rows = await adapter.select(
    `SELECT ${WINDOW_COLUMNS} FROM json_each(?) AS wanted CROSS JOIN entities n ON n.rowid = wanted.value ORDER BY wanted.key`,
    [JSON.stringify(rowids)],
    options,
  );
  return rows.map(toListedNote);
}
