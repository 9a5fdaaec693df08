// Reads of note titles for wiki links and tab pills: every live note, or some of them by id. The
// ids travel as a JSON array parameter. Many titles are read a page at a time: one answer for
// 100,000 notes is megabytes of text that the host, the bridge and the page would each take in
// one piece, and the window would not draw meanwhile.

import { sharedText } from '../../domain/db/sharedText';
import { IDS_IN_PARAM, idsParam } from '../../domain/db/syncedRows';
import type { PlatformAdapter, Row } from '../../platform/adapter/types';
import type { ColorKey } from '../../platform/theme/tokens';

/** What wiki links and tab pills know of a live note. */
export interface NoteTitle {
  readonly id: string;
  readonly title: string | null;
  readonly color: ColorKey;
  readonly createdAt: number;
  readonly updatedAt: number;
}

const TITLE_COLUMNS = 'SELECT rowid AS page_row, id, title, color, created_at, updated_at FROM entities';
const LIVE_NOTES = "kind = 'note' AND is_deleted = 0";

/**
 * How many titles one read answers at most: some 350 KB of answer, which the page takes in within a
 * few milliseconds (a page of 5,000 was a task of up to 60 ms in the first seconds after a start).
 */
export const TITLES_PAGE_SIZE = 2000;

function toNoteTitle(row: Row): NoteTitle | null {
  const { id, title, color, created_at: createdAt, updated_at: updatedAt } = row;
  if (typeof id !== 'string') return null;
  return {
    id,
    title: typeof title === 'string' ? title : null,
    color: sharedText(typeof color === 'string' ? color : 'default') as ColorKey,
    createdAt: typeof createdAt === 'number' ? createdAt : 0,
    updatedAt: typeof updatedAt === 'number' ? updatedAt : 0,
  };
}

function toTitles(rows: readonly Row[]): NoteTitle[] {
  return rows.map(toNoteTitle).filter((entry): entry is NoteTitle => entry !== null);
}

/** How a read of every title goes: the size of its pages, and what it awaits before each page after the first. */
export interface TitlesRead {
  readonly pageSize?: number;
  readonly beforePage?: () => Promise<void>;
}

/**
 * Every live note's title, archived ones included, in the order of their rows: read page by page,
 * each page continuing after the last row of the one before.
 */
export async function listLiveNoteTitles(
  adapter: PlatformAdapter,
  { pageSize = TITLES_PAGE_SIZE, beforePage }: TitlesRead = {},
): Promise<NoteTitle[]> {
  const titles: NoteTitle[] = [];
  let after = 0;
  for (;;) {
    if (after !== 0 && beforePage !== undefined) await beforePage();
    const rows = await adapter.select(`${TITLE_COLUMNS} WHERE ${LIVE_NOTES} AND rowid > ? ORDER BY rowid LIMIT ?`, [after, pageSize]);
    for (const entry of toTitles(rows)) titles.push(entry);
    const last = rows.at(-1)?.['page_row'];
    if (rows.length < pageSize || typeof last !== 'number') return titles;
    after = last;
  }
}

/** The titles of those of the ids that are live notes, read for a page of ids at a time. */
export async function liveNoteTitlesByIds(
  adapter: PlatformAdapter,
  ids: readonly string[],
  pageSize = TITLES_PAGE_SIZE,
): Promise<NoteTitle[]> {
  const wanted = [...new Set(ids)];
  const titles: NoteTitle[] = [];
  for (let start = 0; start < wanted.length; start += pageSize) {
    // The ids lead; tested against the list instead, every live note would be walked.
    const rows = await adapter.select(
      'SELECT e.id AS id, e.title AS title, e.color AS color, e.created_at AS created_at, e.updated_at AS updated_at ' +
        `FROM ${IDS_IN_PARAM} AS wanted CROSS JOIN entities e ON e.id = wanted.value WHERE e.kind = 'note' AND e.is_deleted = 0`,
      [idsParam(wanted.slice(start, start + pageSize))],
    );
    for (const entry of toTitles(rows)) titles.push(entry);
  }
  return titles;
}
