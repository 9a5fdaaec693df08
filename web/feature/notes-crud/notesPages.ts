// A place's notes read page by page in the order the place shows them, each page continuing after
// the last row of the one before it (a keyset, never an offset): no read of a long list holds the
// database, the bridge or the page for long, and each page is found through an index.
//
// The orders: the live notes are the pinned ones by their position, then the others by creation,
// newest first; the archive by creation, newest first; the trash by deletion, the last first. Two
// notes with the same key keep the order of their rows, the later row first.

import type { Row, SqlStatements, SqlValue } from '../../platform/adapter/types';
import { kindPredicate, type Place } from '../../domain/db/listPredicates';
import {
  NOTE_LISTED_COLUMNS,
  NOTE_LIST_COLUMNS,
  toListedNote,
  toNoteRecord,
  untouchedEmptyNote,
  type ListedNote,
  type NoteRecord,
} from '../../domain/notes';

/** Where a page ends: the part of the order it reached and its last row's key and row. */
export interface NotesPageCursor {
  readonly part: number;
  readonly key: number;
  readonly row: number;
}

export interface NotesPage {
  readonly records: NoteRecord[];
  /** Where the next page starts; null when this page reached the end of the list. */
  readonly next: NotesPageCursor | null;
}

/** How many entries one page of a whole list holds: a few hundred kilobytes of answer. */
export const LIST_PAGE_SIZE = 5000;

interface OrderPart {
  /** The table the part reads, with the index it walks where the planner would take another. */
  readonly from: string;
  /** The rows of this part (constants only). */
  readonly where: string;
  /** The column the part is sorted by, descending, then by row. */
  readonly key: string;
}

/**
 * The pinned notes' own index: it holds only pinned live notes, in position order. Walked for the
 * pinned part, a few pinned notes are found at once and a page of 100,000 does not sort them all;
 * left to itself the planner sorts every pinned note for each page (0.4 s a page at 100,000).
 */
const PINNED_INDEX = 'idx_entities_pinned_position';

const TAG = 'feature/notes-crud';

/** The parts of a place's order, in turn. Each has an index on its condition and key. */
function orderOf(place: Place): readonly OrderPart[] {
  const where = kindPredicate('note', { place });
  switch (place) {
    case 'live':
      return [
        { from: `entities INDEXED BY ${PINNED_INDEX}`, where: `${where} AND is_pinned = 1`, key: 'position' },
        { from: 'entities', where: `${where} AND is_pinned = 0`, key: 'created_at' },
      ];
    case 'archive':
      return [{ from: 'entities', where, key: 'created_at' }];
    case 'trash':
      return [{ from: 'entities', where, key: 'deleted_at' }];
  }
}

function checkCursor(cursor: NotesPageCursor, parts: number): void {
  const whole = (value: unknown) => typeof value === 'number' && Number.isSafeInteger(value);
  if (!whole(cursor.part) || cursor.part < 0 || cursor.part >= parts || !whole(cursor.key) || !whole(cursor.row)) {
    throw new Error(`${TAG}: not a page cursor of this list`);
  }
}

interface RowsPage {
  readonly rows: Row[];
  readonly next: NotesPageCursor | null;
}

/** The rows of a place that follow `after`, read with `columns`, those `where` holds for. */
async function readRows(
  adapter: SqlStatements,
  place: Place,
  after: NotesPageCursor | null,
  limit: number,
  columns: string,
  where = '',
): Promise<RowsPage> {
  if (!Number.isSafeInteger(limit) || limit < 1) throw new Error(`${TAG}: limit must be a positive whole number`);
  const order = orderOf(place);
  if (after !== null) checkCursor(after, order.length);
  const from = after?.part ?? 0;
  const selects: string[] = [];
  const params: SqlValue[] = [];
  for (let part = from; part < order.length; part += 1) {
    const { from: table, where: condition, key } = order[part]!;
    const resume = after !== null && part === from;
    // Each part sorted and cut on its own; UNION ALL gives the parts in turn.
    selects.push(
      `SELECT * FROM (SELECT ${columns}, ${part} AS page_part, ${key} AS page_key, rowid AS page_row FROM ${table} ` +
        `WHERE ${condition}${where}${resume ? ` AND (${key}, rowid) < (?, ?)` : ''} ORDER BY ${key} DESC, rowid DESC LIMIT ?)`,
    );
    if (resume) params.push(after.key, after.row);
    params.push(limit);
  }
  const rows = await adapter.select(`${selects.join(' UNION ALL ')} LIMIT ?`, [...params, limit]);
  const last = rows.at(-1);
  const next =
    rows.length < limit || last === undefined
      ? null
      : { part: Number(last['page_part']), key: Number(last['page_key']), row: Number(last['page_row']) };
  return { rows, next };
}

/**
 * The notes of a place that follow `after` (from the first when null), at most `limit` of them,
 * without their text (as every list read). Untouched empty notes are in it: the caller decides.
 */
export async function readNotesPage(
  adapter: SqlStatements,
  place: Place,
  after: NotesPageCursor | null,
  limit: number,
): Promise<NotesPage> {
  const { rows, next } = await readRows(adapter, place, after, limit, NOTE_LIST_COLUMNS);
  return { records: rows.map(toNoteRecord), next };
}

/** A page of a place's list entries; untouched empty notes are left out. */
export interface ListedPage {
  readonly entries: ListedNote[];
  readonly next: NotesPageCursor | null;
}

/** The place's list entries that follow `after` (from the first when null), at most `limit`, untouched empty notes left out. */
export async function readListedPage(
  adapter: SqlStatements,
  place: Place,
  after: NotesPageCursor | null,
  limit: number,
): Promise<ListedPage> {
  const { rows, next } = await readRows(adapter, place, after, limit, NOTE_LISTED_COLUMNS, ` AND NOT (${untouchedEmptyNote()})`);
  return { entries: rows.map(toListedNote), next };
}

/**
 * A place's whole list as its entries (no title, colour or text), page by page, untouched empty
 * notes left out. `proceed` is asked (and awaited) before each page after the first; when it
 * answers false the read stops and answers null (the list is no longer wanted).
 */
export async function readListedNotes(
  adapter: SqlStatements,
  place: Place,
  proceed: () => boolean | Promise<boolean> = () => true,
  pageSize = LIST_PAGE_SIZE,
): Promise<ListedNote[] | null> {
  const entries: ListedNote[] = [];
  // A note changed between two pages can come again in a later one: it is listed once.
  const seen = new Set<string>();
  let after: NotesPageCursor | null = null;
  for (;;) {
    const page: ListedPage = await readListedPage(adapter, place, after, pageSize);
    for (const entry of page.entries) {
      if (seen.has(entry.id)) continue;
      seen.add(entry.id);
      entries.push(entry);
    }
    if (page.next === null) return entries;
    if (!(await proceed())) return null;
    after = page.next;
  }
}
