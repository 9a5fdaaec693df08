// Helpers other modules use with the store's state.

import { cacheGet } from './recordCache';
import type { NoteRecord, NotesState, NotesView } from './types';

/** The places shown with entity facets, which offer no action to create a note. */
export function isFacetView(view: NotesView): boolean {
  return view === 'windows' || view === 'trash';
}

/** The cached record of the note, or null (the editor reads its note through it). */
export function cachedNote(state: Pick<NotesState, 'noteCache'>, id: string | null | undefined): NoteRecord | null {
  if (id == null) return null;
  return cacheGet(state.noteCache, id) ?? null;
}
