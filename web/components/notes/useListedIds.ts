import { useRef } from 'react';

/**
 * The ids of the listed notes, in their order. A new list with the same ids in the same order (a
 * saved note's fresh record put in its place) answers the array it answered before, so that what
 * follows the ids (the selection's checks over every listed id) does not run again for each save.
 */
export function useListedIds(notes: readonly { readonly id: string }[]): readonly string[] {
  const last = useRef<{ notes: readonly { readonly id: string }[]; ids: readonly string[] } | null>(null);
  const previous = last.current;
  if (previous !== null && previous.notes === notes) return previous.ids;
  let ids = previous?.ids ?? null;
  if (ids === null || ids.length !== notes.length || notes.some((note, index) => note.id !== ids![index])) {
    ids = notes.map((note) => note.id);
  }
  last.current = { notes, ids };
  return ids;
}
