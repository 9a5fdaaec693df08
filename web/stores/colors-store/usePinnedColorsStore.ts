// The pinned colours store: `usePinnedColorsStore` renders from a picked value,
// `usePinnedColorsStoreApi` answers the store for code that acts.

import { useCallback, useContext, useSyncExternalStore } from 'react';
import { PinnedColorsStoreContext } from './contexts';
import type { PinnedColorsState, PinnedColorsStore } from './types';

export function usePinnedColorsStoreApi(): PinnedColorsStore {
  const store = useContext(PinnedColorsStoreContext);
  if (store === null) throw new Error('usePinnedColorsStore must be used within PinnedColorsStoreProvider');
  return store;
}

export function usePinnedColorsStore<T>(selector: (state: PinnedColorsState) => T): T {
  const store = usePinnedColorsStoreApi();
  const pick = useCallback(() => selector(store.getState()), [store, selector]);
  return useSyncExternalStore(store.subscribe, pick, pick);
}
