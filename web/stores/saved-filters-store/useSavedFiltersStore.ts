// Renders from the saved filters store: the component re-renders when the picked value changes.

import { useCallback, useContext, useSyncExternalStore } from 'react';
import { SavedFiltersStoreContext } from './context';
import type { SavedFiltersState } from './types';

export function useSavedFiltersStore<T>(selector: (state: SavedFiltersState) => T): T {
  const store = useContext(SavedFiltersStoreContext);
  if (store === null) throw new Error('useSavedFiltersStore must be used within SavedFiltersStoreProvider');
  const pick = useCallback(() => selector(store.getState()), [store, selector]);
  return useSyncExternalStore(store.subscribe, pick, pick);
}
