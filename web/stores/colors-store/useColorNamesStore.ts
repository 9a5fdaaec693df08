// The colour names store: `useColorNamesStore` renders from a picked value, `useColorNamesStoreApi`
// answers the store for code that acts.

import { useCallback, useContext, useSyncExternalStore } from 'react';
import { ColorNamesStoreContext } from './contexts';
import type { ColorNamesState, ColorNamesStore } from './types';

export function useColorNamesStoreApi(): ColorNamesStore {
  const store = useContext(ColorNamesStoreContext);
  if (store === null) throw new Error('useColorNamesStore must be used within ColorNamesStoreProvider');
  return store;
}

export function useColorNamesStore<T>(selector: (state: ColorNamesState) => T): T {
  const store = useColorNamesStoreApi();
  const pick = useCallback(() => selector(store.getState()), [store, selector]);
  return useSyncExternalStore(store.subscribe, pick, pick);
}
