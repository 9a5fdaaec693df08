// Following a change of some notes' text or colour without reading the whole list again. A plain
// list's membership and order never depend on those (they go by place, pin, position and
// creation), so the records of the changed notes are read by id and put in their places; a note
// that has just joined the notes place (a new note's first text) goes where the list's order puts
// it, with the place's counts read again. Whatever this cannot place for sure is left to a whole
// read: a search (its hits follow the text and the colour chips), another place or the windows
// with a note not listed, a load under way (it may have read the rows before the change), a
// record whose place changed, a note that may still be empty and untouched.

import { getNotesByIds } from '../../feature/notes-crud/notesRepository';
import type { StoreCore } from './core';
import { pruneCache, readPlaceCounts, waitForQuiet } from './loading';
import { refreshStalePreviews } from './previews';
import { sameNoteRecord } from './sharing';
import type { NoteRecord } from './types';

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

/** A note the notes place has no room for, whatever its text. */
const outsideNotesPlace = (record: NoteRecord) => record.isDeleted || record.isArchived || record.isConflictCopy;

/** A note the notes place lists whatever its text, and that this module can place: live, not pinned, written to. */
const joinsNotesPlace = (record: NoteRecord) => !outsideNotesPlace(record) && !record.isPinned && record.updatedAt !== record.createdAt;

/**
 * Where a new note that is neither pinned nor archived stands in the notes place's list: after the
 * pinned notes, before the first other note created no later than it (the newest created first).
 */
function newNoteIndex(notes: readonly NoteRecord[], record: NoteRecord): number {
  const index = notes.findIndex((note) => !note.isPinned && note.createdAt <= record.createdAt);
  return index < 0 ? notes.length : index;
}

/**
 * Puts the changed notes' fresh records in place. Answers false, having changed nothing, when the
 * list must be read whole instead.
 */
export async function placeChangedNotes(core: StoreCore, ids: readonly string[]): Promise<boolean> {
  if (ids.length === 0) return true;
  if (core.searchActive || core.singleMode || !core.idle) return false;
  const listedBefore = new Set(core.state.notes.map((note) => note.id));
  if (core.state.view !== 'notes' && ids.some((id) => !listedBefore.has(id))) return false;
  const generation = core.loadGeneration;
  const records = await getNotesByIds(core.adapter, ids);
  const joining = records.filter((record) => !listedBefore.has(record.id) && joinsNotesPlace(record));
  const counts = joining.length > 0 ? await readPlaceCounts(core) : null;
  if (generation !== core.loadGeneration || !core.idle) {
    // A load began after the change: it has the rows as they are now.
    await waitForQuiet(core);
    pruneCache(core);
    return true;
  }
  const notes = [...core.state.notes];
  const index = new Map(notes.map((note, at) => [note.id, at] as const));
  const fresh = new Map(records.map((record) => [record.id, record] as const));
  const replaced: NoteRecord[] = [];
  for (const id of ids) {
    const record = fresh.get(id);
    const at = index.get(id);
    if (at === undefined) {
      // Not listed: it stays out (gone, or in no place this list shows) or joins (counted above).
      if (record === undefined || outsideNotesPlace(record) || joining.includes(record)) continue;
      return false;
    }
    const current = notes[at];
    if (current === undefined || record === undefined || !samePlace(current, record)) return false;
    if (!sameNoteRecord(current, record)) {
      notes[at] = record;
      replaced.push(record);
    }
  }
  for (const record of joining) {
    notes.splice(newNoteIndex(notes, record), 0, record);
    replaced.push(record);
  }
  if (replaced.length === 0) return true;
  const noteCache = { ...core.state.noteCache };
  for (const record of replaced) noteCache[record.id] = record;
  core.set(counts === null ? { notes, noteCache } : { notes, noteCache, segmentCounts: counts });
  refreshStalePreviews(core);
  return true;
}
