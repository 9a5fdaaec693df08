// The counts store of one place (`dictionaryCounts`). It is idle — null counts, no subscriptions —
// until the place's chips panel activates it; while active it recounts whenever the place's query
// changes, this page commits, or another window reports changed notes, tags or entities. Only the
// latest recount may store its result, and equal counts keep the stored object, so readers are
// not disturbed. When only the query changed, the half of the counts that does not depend on what
// changed (the tag counts when a tag chip is applied, the colour counts for a colour chip) is kept
// rather than counted again.

import type { DataAccess } from '../../platform/adapter/types';
import { ENTITIES_CHANGED_EVENT, NOTES_CHANGED_EVENT, TAGS_CHANGED_EVENT } from '../db/changeEvents';
import { onCommittedChanges } from '../db/transaction';
import {
  countDictionaryPart,
  countingKeys,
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
  // The counting keys `counts` was taken for; null once the data may have changed since.
  let countedFor: ReturnType<typeof countingKeys> | null = null;

  const publish = (next: DictionaryCounts | null): void => {
    if (next === counts) return;
    counts = next;
    for (const listener of [...listeners]) listener();
  };

  const recount = (): void => {
    const mine = ++sequence;
    if (activations === 0 || set === null) return;
    const current = set;
    const keys = countingKeys(current);
    const known = counts !== null && countedFor !== null ? { counts, keys: countedFor } : null;
    const part = (field: 'tags' | 'colors') =>
      known !== null && known.keys[field] === keys[field]
        ? Promise.resolve(known.counts[field])
        : countDictionaryPart(adapter, current, field, scopeOf);
    Promise.all([part('tags'), part('colors')]).then(
      ([tags, colors]) => {
        if (mine !== sequence || activations === 0) return;
        countedFor = keys;
        const next = { tags, colors };
        if (sameCounts(counts, next)) return;
        publish(next);
      },
      (err: unknown) => {
        if (mine !== sequence) return;
        console.error('[dictionaryCounts] counting the place dictionary failed', err);
      },
    );
  };

  /** Data changed: every count is taken again. */
  const recountAll = (): void => {
    countedFor = null;
    recount();
  };

  const subscribeToChanges = (): void => {
    subscriptions.push(onCommittedChanges(adapter, () => recountAll()));
    for (const name of FOREIGN_EVENTS) {
      subscriptions.push(
        adapter.onEvent(name, (payload) => {
          if (sourceLabelOf(payload) === ownLabel) return;
          recountAll();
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
        recountAll();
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
        countedFor = null;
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
