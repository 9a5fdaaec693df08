// The refresh that follows this page's own writes: the list, the titles of the written ids, and a
// cache pruned against the final list; after a write of one note's text or colour, only that
// note's record.

import type { ChangeSet } from '../../domain/db/transaction';
import { getNotesByIds } from '../../feature/notes-crud/notesRepository';
import type { StoreCore } from './core';
import { insertNewInNotesPlace, pruneCache, readPlaceCounts, refresh, replaceListed, waitForQuiet } from './loading';
import { refreshTitlesOf } from './titles';
import type { NoteRecord } from './types';

/** The ids of a `ChangeSet` that a refresh re-reads: modified and membership, each once. */
export function changedIds(changes: ChangeSet): string[] {
  return [...new Set([...(changes.modified ?? []), ...(changes.membership ?? [])])];
}

export async function refreshAfterWrite(core: StoreCore, ids: readonly string[]): Promise<void> {
  const mine = refresh(core);
  await mine;
  await refreshTitlesOf(core, ids);
  pruneCache(core);
  if (core.latestRefresh !== mine) {
    await waitForQuiet(core);
    pruneCache(core);
  }
}

/** The fields that decide which list a note belongs to and where it stands there. */
function samePlace(a: NoteRecord, b: NoteRecord): boolean {
  return (
    a.isDeleted === b.isDeleted &&
    a.isArchived === b.isArchived &&
    a.isPinned === b.isPinned &&
    a.position === b.position &&
    a.createdAt === b.createdAt
  );
}

/**
 * The refresh that follows a write of one note's text or colour. A plain list's membership and
 * order never depend on those (they go by place, pin, position and creation), so a listed note's
 * own record is read again and put in its place: a save never re-reads the whole list, however
 * long it is. A note of the notes place that was not listed yet (a new note's first text) is put
 * where the list's order puts it, with the place's counts read again. Anything else (a search,
 * whose hits follow the text and the colour chips; another place or the windows; a load under
 * way, which may have read the row before this write; a record whose place changed meanwhile; a
 * note still empty and untouched) takes the whole refresh.
 */
export async function refreshInPlace(core: StoreCore, id: string): Promise<void> {
  const listed = core.state.notes.some((note) => note.id === id);
  const joins = !listed && core.state.view === 'notes';
  if ((!listed && !joins) || core.searchActive || core.singleMode || !core.idle) {
    await refreshAfterWrite(core, [id]);
    return;
  }
  const generation = core.loadGeneration;
  const [record] = await getNotesByIds(core.adapter, [id]);
  const counts = joins && record !== undefined && joinsNotesPlace(record) ? await readPlaceCounts(core) : null;
  if (generation !== core.loadGeneration) {
    // A load that began after this write has the row as written.
    await waitForQuiet(core);
    pruneCache(core);
    await refreshTitlesOf(core, [id]);
    return;
  }
  const current = core.state.notes.find((note) => note.id === id);
  if (record !== undefined && current !== undefined && samePlace(current, record)) {
    replaceListed(core, record);
  } else if (record !== undefined && current === undefined && counts !== null) {
    insertNewInNotesPlace(core, record, counts);
  } else {
    await refreshAfterWrite(core, [id]);
    return;
  }
  await refreshTitlesOf(core, [id]);
}

/** A record the notes place lists whatever its text: live, neither archived nor pinned, and written to. */
function joinsNotesPlace(record: NoteRecord): boolean {
  return !record.isDeleted && !record.isArchived && !record.isPinned && !record.isConflictCopy && record.updatedAt !== record.createdAt;
}
