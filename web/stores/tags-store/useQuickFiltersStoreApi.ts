// The quick filters store object, for code that acts rather than renders.

import { useContext } from 'react';
import { QuickFiltersStoreContext } from './quickFiltersContext';
import type { QuickFiltersStore } from './quickFiltersTypes';

export function useQuickFiltersStoreApi(): QuickFiltersStore {
  const store = useContext(QuickFiltersStoreContext);
  if (store === null) throw new Error('useQuickFiltersStoreApi must be used within QuickFiltersStoreProvider');
  return store;
}
