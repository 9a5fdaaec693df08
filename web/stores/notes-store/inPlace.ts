// Following a change of some notes without reading the whole list again. A plain list's membership
// and order go by place, pin, position and creation only, never by text or colour, so the records
// of the changed notes are read by id and put in their places (in the list and in the cache); a
// note that has left the list's place (trashed, archived, restored elsewhere) is taken out; a note
// that has joined the notes place (a new note's first text, a note restored from the trash) goes
// where the list's order puts it. When the list's members change, the place's counts are read
// again. Whatever this cannot place for sure is left to a whole read: a search or an explicit
// order (they follow the text, the chips and the dates), the windows place with a note not listed,
// a load under way (it may have read the rows before the change), a note that moved within the
// list (pinned or unpinned), one that may still be empty and untouched, or one created at the same
// moment as a listed note (their order is the database's own). A plain list holds no tags: a change of tags matters to it
// only when an empty note that never changed gains its first tag or loses its last one.

import { emptyUnchangedNoteIds, getNotesByIds, noteIdsWithLiveTags } from '../../feature/notes-crud/notesRepository';
import type { StoreCore } from './core';
import { PLACE_OF_LIST, pruneCache, readPlaceCounts, waitForQuiet } from './loading';
import { refreshStalePreviews } from './previews';
import { cacheGet, cacheWith } from './recordCache';
import { sameListedNote, sameNoteRecord } from './sharing';
import type { ListedNote, NoteRecord, NotesView } from './types';

/** The fields that decide which list a note belongs to and where it stands there. */
function samePlace(a: ListedNote, b: ListedNote): boolean {
  return (
    a.isDeleted === b.isDeleted &&
    a.isArchived === b.isArchived &&
    a.isPinned === b.isPinned &&
    a.position === b.position &&
    a.createdAt === b.createdAt
  );
}

/** Whether the place a view lists holds the note (text aside); null for the windows place, which goes by the open notes. */
function placeHolds(view: NotesView, record: NoteRecord): boolean | null {
  if (record.isConflictCopy) return false;
  switch (view) {
    case 'notes':
      return !record.isDeleted && !record.isArchived;
    case 'archive':
      return !record.isDeleted && record.isArchived;
    case 'trash':
      return record.isDeleted;
    case 'windows':
      return null;
  }
}

/**
 * Where a note that joins the notes place stands in its list (after the pinned notes, the newest
 * created first), or null when that is not sure: it is pinned, it may be empty and untouched (left
 * out of every list), or a listed note was created at the same moment.
 */
function joiningIndex(notes: readonly ListedNote[], record: NoteRecord): number | null {
  if (record.isPinned || record.updatedAt === record.createdAt) return null;
  if (notes.some((note) => !note.isPinned && note.createdAt === record.createdAt)) return null;
  const index = notes.findIndex((note) => !note.isPinned && note.createdAt < record.createdAt);
  return index < 0 ? notes.length : index;
}

/**
 * Where a note stands in the list. A save looks up one note in a list of any length: a scan
 * answers that at once, where a map of the whole list would be built for every save.
 */
function listIndex(listed: readonly ListedNote[], lookups: number): (id: string) => number | undefined {
  if (lookups <= 8) {
    return (id) => {
      const index = listed.findIndex((note) => note.id === id);
      return index < 0 ? undefined : index;
    };
  }
  const at = new Map(listed.map((note, index) => [note.id, index] as const));
  return (id) => at.get(id);
}

/**
 * The list with the fresh records in place, or null when a whole read is needed. `changed` holds
 * the records whose list entry changed; `recached` those that differ from the record `cached` has.
 */
function placed(
  view: NotesView,
  listed: readonly ListedNote[],
  cached: (id: string) => NoteRecord | undefined,
  ids: readonly string[],
  fresh: ReadonlyMap<string, NoteRecord>,
) {
  let notes = [...listed];
  const changed: NoteRecord[] = [];
  const recached: NoteRecord[] = [];
  const left = new Set<string>();
  const joining: NoteRecord[] = [];
  const indexOf = listIndex(listed, ids.length);
  for (const id of new Set(ids)) {
    const record = fresh.get(id);
    const index = indexOf(id);
    const current = index === undefined ? undefined : listed[index];
    if (current === undefined || index === undefined) {
      // Not listed: it stays out, or joins the notes place.
      if (record === undefined) continue;
      const holds = placeHolds(view, record);
      if (holds === false) continue;
      if (holds === null || view !== 'notes') return null;
      joining.push(record);
    } else if (record === undefined) {
      return null;
    } else if (samePlace(current, record)) {
      if (!sameListedNote(current, record)) {
        notes[index] = record;
        changed.push(record);
      }
      const old = cached(id);
      if (old === undefined || !sameNoteRecord(old, record)) recached.push(record);
    } else if (placeHolds(view, record) === false) {
      left.add(id);
    } else {
      return null;
    }
  }
  if (left.size > 0) notes = notes.filter((note) => !left.has(note.id));
  for (const record of joining) {
    const index = joiningIndex(notes, record);
    if (index === null) return null;
    notes.splice(index, 0, record);
    changed.push(record);
    recached.push(record);
  }
  return { notes, changed, recached, left, membersChanged: left.size > 0 || joining.length > 0 };
}

/**
 * Puts the changed notes' fresh records in place. Answers false, having changed nothing, when the
 * list must be read whole instead.
 */
export async function placeChangedNotes(core: StoreCore, ids: readonly string[]): Promise<boolean> {
  if (ids.length === 0) return true;
  if (!core.showsPlainList || core.singleMode || !core.idle) return false;
  core.placing += 1;
  try {
    return await place(core, ids);
  } finally {
    core.placing -= 1;
  }
}

async function place(core: StoreCore, ids: readonly string[]): Promise<boolean> {
  const generation = core.listReads.generation;
  const view = core.state.view;
  const records = await getNotesByIds(core.adapter, ids);
  const fresh = new Map(records.map((record) => [record.id, record] as const));
  const cached = (id: string) => cacheGet(core.state.noteCache, id);
  const first = placed(view, core.state.notes, cached, ids, fresh);
  if (first === null) return false;
  const counts = first.membersChanged && view !== 'trash' ? await readPlaceCounts(core) : null;
  if (generation !== core.listReads.generation || !core.idle) {
    // A load began after the change: it has the rows as they are now.
    await waitForQuiet(core);
    pruneCache(core);
    return true;
  }
  // The list may have taken other records in place meanwhile: place these on the list as it is.
  const result = placed(view, core.state.notes, cached, ids, fresh);
  if (result === null) return false;
  if (result.changed.length === 0 && result.recached.length === 0 && !result.membersChanged) return true;
  const noteCache = cacheWith(core.state.noteCache, result.recached, result.left);
  const listedById = cacheWith(core.state.listedById, result.changed, result.left);
  let previews = core.state.previews;
  if ([...result.left].some((id) => previews[id] !== undefined)) {
    const kept = { ...previews };
    for (const id of result.left) delete kept[id];
    previews = kept;
  }
  const notes = result.changed.length === 0 && !result.membersChanged ? core.state.notes : result.notes;
  const patch = { notes, listedById, noteCache, previews };
  core.set(counts === null ? patch : { ...patch, segmentCounts: counts });
  refreshStalePreviews(core);
  return true;
}

/**
 * Puts the fresh records of the notes the cache holds in it, and nothing in the list (their entries
 * follow once the list being read is in): what reads a note right after its save, such as the title
 * its window takes, reads it as saved.
 */
export async function recacheNotes(core: StoreCore, ids: readonly string[]): Promise<void> {
  const records = await getNotesByIds(core.adapter, ids);
  const changed = records.filter((record) => {
    const old = cacheGet(core.state.noteCache, record.id);
    return old !== undefined && !sameNoteRecord(old, record);
  });
  if (changed.length > 0) core.set({ noteCache: cacheWith(core.state.noteCache, changed) });
}

/**
 * Tags changed. In a plain list of a place they decide only which of its empty, never changed notes
 * it lists (those with a live tag); when that is still so, nothing is read. Answers false, having
 * changed nothing, when the list must be read whole: such a note joins or leaves it, the list is no
 * plain list of a place, or a load is under way.
 */
export async function followTagChange(core: StoreCore): Promise<boolean> {
  const view = core.state.view;
  const place = view === 'windows' ? undefined : PLACE_OF_LIST[view];
  if (!core.showsPlainList || core.singleMode || !core.idle || place === undefined) return false;
  const generation = core.listReads.generation;
  const candidates = await emptyUnchangedNoteIds(core.adapter, place);
  const tagged = candidates.length === 0 ? new Set<string>() : await noteIdsWithLiveTags(core.adapter, candidates);
  // A load that began meanwhile reads the rows as they are now.
  if (generation !== core.listReads.generation || !core.idle) return true;
  const listed = new Set(core.state.notes.map((note) => note.id));
  return candidates.every((id) => tagged.has(id) === listed.has(id));
}
