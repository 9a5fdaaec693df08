// Renders from the quick filters store: the component re-renders when the picked value changes.

import { useCallback, useContext, useSyncExternalStore } from 'react';
import { QuickFiltersStoreContext } from './quickFiltersContext';
import type { QuickFiltersState } from './quickFiltersTypes';

export function useQuickFiltersStore<T>(selector: (state: QuickFiltersState) => T): T {
  const store = useContext(QuickFiltersStoreContext);
  if (store === null) throw new Error('useQuickFiltersStore must be used within QuickFiltersStoreProvider');
  const pick = useCallback(() => selector(store.getState()), [store, selector]);
  return useSyncExternalStore(store.subscribe, pick, pick);
}
