// The refresh that follows this page's own writes: the list, the titles of the written ids, and a
// cache pruned against the final list.

import type { ChangeSet } from '../../domain/db/transaction';
import type { StoreCore } from './core';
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
