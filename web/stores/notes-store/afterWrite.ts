// The refresh that follows this page's own writes: the list, the titles of the written ids, and a
// cache pruned against the final list; after a write of notes' text or colour, only their records
// where that is enough (inPlace.ts).

import type { ChangeSet } from '../../domain/db/transaction';
import type { StoreCore } from './core';
import { placeChangedNotes, recacheNotes } from './inPlace';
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

/**
 * The refresh after a save of notes' text. While a plain list is being read (the first minutes of
 * a long one after a start), the notes are placed in it once it is in, as its rows may have been
 * read before the save: a whole read again would read a long list's every row a second time while
 * the user types. Meanwhile only their cached records are read again; the save does not wait for
 * the list.
 */
export async function refreshAfterSave(core: StoreCore, ids: readonly string[]): Promise<void> {
  if (core.idle || !core.showsPlainList || core.singleMode) {
    await refreshInPlace(core, ids);
    return;
  }
  refreshLater(core, core.placeAfterLoad, ids, () => waitForQuiet(core), 'placing saved notes after the list was read failed');
  await recacheNotes(core, ids);
}

/** A refresh that `refreshLater` has begun: the ids it refreshes, and its end. */
interface LaterRun {
  readonly ids: ReadonlySet<string>;
  readonly done: Promise<void>;
}

/** The refreshes begun, by the set their ids were gathered in. */
const laterRuns = new WeakMap<Set<string>, Set<LaterRun>>();

/**
 * Gathers the ids in `waiting` and, once `ready` settles, refreshes them as after a save, with the
 * ids gathered meanwhile; one wait runs at a time. Answers at once.
 */
export function refreshLater(
  core: StoreCore,
  waiting: Set<string>,
  ids: readonly string[],
  ready: () => Promise<void>,
  failure: string,
): void {
  const scheduled = waiting.size > 0;
  for (const id of ids) waiting.add(id);
  if (scheduled) return;
  void (async () => {
    await ready();
    const gathered = [...waiting];
    waiting.clear();
    if (gathered.length === 0) return;
    const run: LaterRun = { ids: new Set(gathered), done: refreshAfterSave(core, gathered) };
    let runs = laterRuns.get(waiting);
    if (runs === undefined) laterRuns.set(waiting, (runs = new Set()));
    runs.add(run);
    try {
      await run.done;
    } finally {
      runs.delete(run);
    }
  })().catch((err: unknown) => console.error(`[notesStore] ${failure}`, err));
}

/** Waits for the refreshes of `id` gathered in `waiting` that have begun (their failures are reported by them). */
export async function refreshedLater(waiting: Set<string>, id: string): Promise<void> {
  const runs = [...(laterRuns.get(waiting) ?? [])].filter((run) => run.ids.has(id));
  await Promise.all(runs.map((run) => run.done.catch(() => undefined)));
}

/** The refresh that follows a write of some notes' text or colour: their records in place when it can. */
export async function refreshInPlace(core: StoreCore, ids: readonly string[]): Promise<void> {
  if (await placeChangedNotes(core, ids)) await refreshTitlesOf(core, ids);
  else await refreshAfterWrite(core, ids);
}
