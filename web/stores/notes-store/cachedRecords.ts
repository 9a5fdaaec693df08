// What the reads made for the cards on screen (records, previews, snippets) look up in the list.

import type { StoreCore } from './core';
import { cacheGet } from './recordCache';
import type { ListedNote } from './types';

/** The entry of a note the list holds, or undefined when it is not listed. */
export function listedEntry(core: StoreCore, id: string): ListedNote | undefined {
  return cacheGet(core.state.listedById, id);
}

/** A record's change marks: what a record, preview or snippet read for it is compared against. */
export const changeMarks = (row: { readonly updatedAt: number; readonly localSeq: number }): string => `${row.updatedAt}:${row.localSeq}`;
