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
  // The ids lead; tested against the list instead, every live note would be walked.
  return toTitles(
    await adapter.select(
      'SELECT e.id AS id, e.title AS title, e.color AS color, e.created_at AS created_at, e.updated_at AS updated_at ' +
        `FROM ${IDS_IN_PARAM} AS wanted CROSS JOIN entities e ON e.id = wanted.value WHERE e.kind = 'note' AND e.is_deleted = 0`,
      [idsParam([...new Set(ids)])],
    ),
  );
}
