// Renders from the notes store: the selector picks what the component needs from the state and
// the actions; the component re-renders only when the pick changes (by identity, or by the given
// equality). Selectors should answer stored values, or pass an equality for built ones.

import { useCallback, useContext, useRef, useSyncExternalStore } from 'react';
import { NotesStoreContext } from './context';
import type { NotesStoreSnapshot } from './types';

const identity = (snapshot: NotesStoreSnapshot) => snapshot;

export function useNotesStore(): NotesStoreSnapshot;
export function useNotesStore<T>(selector: (snapshot: NotesStoreSnapshot) => T, equal?: (a: T, b: T) => boolean): T;
export function useNotesStore<T>(
  selector: (snapshot: NotesStoreSnapshot) => T = identity as (snapshot: NotesStoreSnapshot) => T,
  equal: (a: T, b: T) => boolean = Object.is,
): T {
  const store = useContext(NotesStoreContext);
  if (store === null) throw new Error('useNotesStore must be used within NotesStoreProvider');
  const last = useRef<{ snapshot: NotesStoreSnapshot; selector: unknown; picked: T } | null>(null);
  const pick = useCallback(() => {
    const snapshot = store.getState();
    const previous = last.current;
    if (previous !== null && previous.snapshot === snapshot && previous.selector === selector) return previous.picked;
    const picked = selector(snapshot);
    if (previous !== null && equal(previous.picked, picked)) {
      last.current = { snapshot, selector, picked: previous.picked };
      return previous.picked;
    }
    last.current = { snapshot, selector, picked };
    return picked;
  }, [store, selector, equal]);
  return useSyncExternalStore(store.subscribe, pick, pick);
}
