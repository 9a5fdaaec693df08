import { useRef } from 'react';

interface Listed {
  readonly notes: readonly { readonly id: string }[];
  readonly ids: readonly string[];
}

/**
 * The ids of the listed notes, in their order. A new list with the same ids in the same order (a
 * saved note's fresh record put in its place) answers the array it answered before, so that what
 * follows the ids (the selection's checks over every listed id) does not run again for each save;
 * the list shown before the last one coming back as it was (a search cleared) gets its ids back.
 */
export function useListedIds(notes: readonly { readonly id: string }[]): readonly string[] {
  const last = useRef<{ current: Listed; before: Listed | null } | null>(null);
  const kept = last.current;
  if (kept !== null && kept.current.notes === notes) return kept.current.ids;
  let next: Listed;
  if (kept?.before?.notes === notes) next = kept.before;
  else {
    const previous = kept?.current ?? null;
    next = { notes, ids: previous !== null && sameIds(previous.ids, notes) ? previous.ids : notes.map((note) => note.id) };
  }
  last.current = { current: next, before: kept?.current ?? null };
  return next.ids;
}

function sameIds(ids: readonly string[], notes: readonly { readonly id: string }[]): boolean {
  if (ids.length !== notes.length) return false;
  for (let i = 0; i < ids.length; i += 1) if (ids[i] !== notes[i]!.id) return false;
  return true;
}
