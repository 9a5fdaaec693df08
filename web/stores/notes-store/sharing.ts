// Structural sharing: a value equal to the previous one keeps the previous object, so readers that
// compare by identity skip their work.

import { sameTab } from '../../domain/workspace/tabRef';
import type { TabRef } from '../../domain/workspace/types';
import type { ListedNote, NoteRecord, NoteTitle } from './types';

export function sameIds(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((id, index) => id === b[index]);
}

function sameSet(a: ReadonlySet<string>, b: ReadonlySet<string>): boolean {
  if (a.size !== b.size) return false;
  for (const id of a) if (!b.has(id)) return false;
  return true;
}

function sameRefs(a: readonly TabRef[], b: readonly TabRef[]): boolean {
  return a.length === b.length && a.every((ref, index) => sameTab(ref, b[index]));
}

export function keepIds(previous: readonly string[], next: readonly string[]): readonly string[] {
  return sameIds(previous, next) ? previous : next;
}

export function keepSet(previous: ReadonlySet<string>, next: ReadonlySet<string>): ReadonlySet<string> {
  return sameSet(previous, next) ? previous : next;
}

export function keepRefs(previous: readonly TabRef[], next: readonly TabRef[]): readonly TabRef[] {
  return sameRefs(previous, next) ? previous : next;
}

/** The fields a list shows: id, title, content (and whether it is whole), content type, colour, flags, position, change marks. */
export function sameNoteRecord(a: NoteRecord, b: NoteRecord): boolean {
  return (
    a.id === b.id &&
    a.title === b.title &&
    a.content === b.content &&
    a.contentIsWhole === b.contentIsWhole &&
    a.contentType === b.contentType &&
    a.color === b.color &&
    a.isPinned === b.isPinned &&
    a.isArchived === b.isArchived &&
    a.isDeleted === b.isDeleted &&
    a.position === b.position &&
    a.updatedAt === b.updatedAt &&
    a.localSeq === b.localSeq
  );
}

/** The fields of a list's entry: id, place, order and change marks (a changed note has new marks). */
export function sameListedNote(a: ListedNote, b: ListedNote): boolean {
  return (
    a.id === b.id &&
    a.isPinned === b.isPinned &&
    a.isArchived === b.isArchived &&
    a.isDeleted === b.isDeleted &&
    a.position === b.position &&
    a.createdAt === b.createdAt &&
    a.updatedAt === b.updatedAt &&
    a.deletedAt === b.deletedAt &&
    a.localSeq === b.localSeq
  );
}

/** The shown entry when it equals the new one, else the new one. */
export function sharedEntry(shown: ListedNote | undefined, next: ListedNote): ListedNote {
  return shown !== undefined && sameListedNote(shown, next) ? shown : next;
}

/**
 * The new list with every unchanged entry replaced by the previous object (and the previous array
 * when nothing changed); `previousOf` finds an entry of the previous list by id.
 */
export function shareNotes(
  previous: readonly ListedNote[],
  next: readonly ListedNote[],
  previousOf: (id: string) => ListedNote | undefined,
): readonly ListedNote[] {
  const shared = next.map((note) => sharedEntry(previousOf(note.id), note));
  return shared.length === previous.length && shared.every((note, index) => note === previous[index]) ? previous : shared;
}

export function sameNoteTitle(a: NoteTitle, b: NoteTitle): boolean {
  return a.id === b.id && a.title === b.title && a.color === b.color && a.createdAt === b.createdAt && a.updatedAt === b.updatedAt;
}
