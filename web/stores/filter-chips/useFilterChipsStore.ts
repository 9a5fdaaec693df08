// Renders from the place's filter chips: the component re-renders when the picked value changes.

import { useCallback, useContext, useSyncExternalStore } from 'react';
import { FilterChipsStoreContext } from './context';
import type { FilterChipsSnapshot } from './types';

export function useFilterChipsStore<T>(selector: (snapshot: FilterChipsSnapshot) => T): T {
  const store = useContext(FilterChipsStoreContext);
  if (store === null) throw new Error('useFilterChipsStore must be used within FilterChipsStoreProvider');
  const pick = useCallback(() => selector(store.getState()), [store, selector]);
  return useSyncExternalStore(store.subscribe, pick, pick);
}
