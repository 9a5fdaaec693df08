// Reads of note titles for wiki links and tab pills: every live note, or some of them by id. The
// ids travel as one JSON array parameter.

import { IDS_IN_PARAM, idsParam } from '../../domain/db/syncedRows';
import type { PlatformAdapter, Row } from '../../platform/adapter/types';
import type { ColorKey } from '../../platform/theme/tokens';
import type { NoteTitle } from './types';

const TITLE_COLUMNS = 'SELECT id, title, color, created_at, updated_at FROM entities';
const LIVE_NOTES = "kind = 'note' AND is_deleted = 0";

function toNoteTitle(row: Row): NoteTitle | null {
  const { id, title, color, created_at: createdAt, updated_at: updatedAt } = row;
  if (typeof id !== 'string') return null;
  return {
    id,
    title: typeof title === 'string' ? title : null,
    color: (typeof color === 'string' ? color : 'default') as ColorKey,
    createdAt: typeof createdAt === 'number' ? createdAt : 0,
    updatedAt: typeof updatedAt === 'number' ? updatedAt : 0,
  };
}

function toTitles(rows: readonly Row[]): NoteTitle[] {
  return rows.map(toNoteTitle).filter((entry): entry is NoteTitle => entry !== null);
}

/** Every live note's title, archived ones included. */
export async function listLiveNoteTitles(adapter: PlatformAdapter): Promise<NoteTitle[]> {
  return toTitles(await adapter.select(`${TITLE_COLUMNS} WHERE ${LIVE_NOTES}`));
}

/** The titles of those of the ids that are live notes. */
export async function liveNoteTitlesByIds(adapter: PlatformAdapter, ids: readonly string[]): Promise<NoteTitle[]> {
  if (ids.length === 0) return [];
  return toTitles(await adapter.select(`${TITLE_COLUMNS} WHERE ${LIVE_NOTES} AND id IN ${IDS_IN_PARAM}`, [idsParam([...new Set(ids)])]));
}
