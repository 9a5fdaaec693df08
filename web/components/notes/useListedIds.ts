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
  const ids = previous !== null && sameIds(previous.ids, notes) ? previous.ids : notes.map((note) => note.id);
  last.current = { notes, ids };
  return ids;
}

function sameIds(ids: readonly string[], notes: readonly { readonly id: string }[]): boolean {
  if (ids.length !== notes.length) return false;
  for (let i = 0; i < ids.length; i += 1) if (ids[i] !== notes[i]!.id) return false;
  return true;
}
