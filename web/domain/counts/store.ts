// The counts store of one place (`dictionaryCounts`). It is idle — null counts, no subscriptions —
// until the place's chips panel activates it; while active it recounts whenever the place's query
// changes, this page commits, or another window reports changed notes, tags or entities. Only the
// latest recount may store its result, and equal counts keep the stored object, so readers are
// not disturbed.

import type { DataAccess } from '../../platform/adapter/types';
import { ENTITIES_CHANGED_EVENT, NOTES_CHANGED_EVENT, TAGS_CHANGED_EVENT } from '../db/changeEvents';
import { onCommittedChanges } from '../db/transaction';
import {
  countPlaceDictionary,
  placeScopeOf,
  sameCounts,
  type DictionaryCounts,
  type DictionarySet,
  type PlaceScopeResolver,
} from './placeCounts';

export interface DictionaryCountsStore {
  /** The latest counts while active; null while idle or before the first count. */
  readonly counts: DictionaryCounts | null;
  /** The place's current set; a change recounts. */
  setSet(set: DictionarySet | null): void;
  /** Starts (or joins) the active period; answers the release, which works once. */
  activate(): () => void;
  /** Called whenever `counts` is replaced; answers the remover. */
  subscribe(listener: () => void): () => void;
}

const FOREIGN_EVENTS = [NOTES_CHANGED_EVENT, TAGS_CHANGED_EVENT, ENTITIES_CHANGED_EVENT] as const;

function sourceLabelOf(payload: unknown): unknown {
  return typeof payload === 'object' && payload !== null ? (payload as Record<string, unknown>)['sourceWindowLabel'] : undefined;
}

/** One store per place; `scopeOf` turns the place's set into its FROM/WHERE (default: the place's own). */
export function createDictionaryCountsStore(adapter: DataAccess, scopeOf: PlaceScopeResolver = placeScopeOf): DictionaryCountsStore {
  const ownLabel = adapter.currentWindowLabel();
  const listeners = new Set<() => void>();
  let counts: DictionaryCounts | null = null;
  let set: DictionarySet | null = null;
  let activations = 0;
  let subscriptions: (() => void)[] = [];
  let sequence = 0;

  const publish = (next: DictionaryCounts | null): void => {
    if (next === counts) return;
    counts = next;
    for (const listener of [...listeners]) listener();
  };

  const recount = (): void => {
    const mine = ++sequence;
    if (activations === 0 || set === null) return;
    const current = set;
    countPlaceDictionary(adapter, current, scopeOf).then(
      (next) => {
        if (mine !== sequence || activations === 0) return;
        if (sameCounts(counts, next)) return;
        publish(next);
      },
      (err: unknown) => {
        if (mine !== sequence) return;
        console.error('[dictionaryCounts] counting the place dictionary failed', err);
      },
    );
  };

  const subscribeToChanges = (): void => {
    subscriptions.push(onCommittedChanges(adapter, () => recount()));
    for (const name of FOREIGN_EVENTS) {
      subscriptions.push(
        adapter.onEvent(name, (payload) => {
          if (sourceLabelOf(payload) === ownLabel) return;
          recount();
        }),
      );
    }
  };

  return {
    get counts() {
      return counts;
    },
    setSet(next) {
      set = next;
      recount();
    },
    activate() {
      activations += 1;
      if (activations === 1) {
        subscribeToChanges();
        recount();
      }
      let released = false;
      return () => {
        if (released) return;
        released = true;
        activations -= 1;
        if (activations > 0) return;
        for (const unsubscribe of subscriptions) unsubscribe();
        subscriptions = [];
        sequence += 1; // drops a recount still under way
        publish(null);
      };
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}
