// The refresh that follows this page's own writes: the list, the titles of the written ids, and a
// cache pruned against the final list; after a write of notes' text or colour, only their records
// where that is enough (inPlace.ts).

import type { ChangeSet } from '../../domain/db/transaction';
import type { StoreCore } from './core';
import { placeChangedNotes } from './inPlace';
import { pruneCache, refresh, waitForQuiet } from './loading';
import { refreshTitlesOf } from './titles';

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

/** The refresh that follows a write of some notes' text or colour: their records in place when it can. */
export async function refreshInPlace(core: StoreCore, ids: readonly string[]): Promise<void> {
  if (await placeChangedNotes(core, ids)) await refreshTitlesOf(core, ids);
  else await refreshAfterWrite(core, ids);
}
