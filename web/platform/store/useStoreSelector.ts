// Renders from a store: the selector picks what the component needs, and the component re-renders
// only when the pick changes (by identity, or by the given equality). Selectors should answer
// stored values, or pass an equality for values they build.

import { useCallback, useRef, useSyncExternalStore } from 'react';
import type { ExternalStore } from './createStore';

export function useStoreSelector<S, T>(store: ExternalStore<S>, selector: (state: S) => T, equal: (a: T, b: T) => boolean = Object.is): T {
  const last = useRef<{ readonly state: S; readonly selector: unknown; readonly picked: T } | null>(null);
  const pick = useCallback(() => {
    const state = store.getState();
    const previous = last.current;
    if (previous !== null && previous.state === state && previous.selector === selector) return previous.picked;
    const picked = selector(state);
    // An equal pick keeps the previous value, so the component sees no change.
    const kept = previous !== null && equal(previous.picked, picked) ? previous.picked : picked;
    last.current = { state, selector, picked: kept };
    return kept;
  }, [store, selector, equal]);
  return useSyncExternalStore(store.subscribe, pick, pick);
}
