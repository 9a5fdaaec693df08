// What the reads made for the cards on screen (previews, snippets) look up in the list's records.

import type { StoreCore } from './core';
import { cacheGet } from './recordCache';
import type { NoteRecord } from './types';

/** The record of a note the list holds (the cache keeps every listed record). */
export function cachedRecord(core: StoreCore, id: string): NoteRecord | undefined {
  return cacheGet(core.state.noteCache, id);
}

/** A record's change marks: what a preview or snippet read for it is compared against. */
export const changeMarks = (row: { readonly updatedAt: number; readonly localSeq: number }): string => `${row.updatedAt}:${row.localSeq}`;
