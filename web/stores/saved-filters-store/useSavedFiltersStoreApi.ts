// The page's saved filters store object, for code that runs its actions.

import { useContext } from 'react';
import { SavedFiltersStoreContext } from './context';
import type { SavedFiltersStore } from './types';

export function useSavedFiltersStoreApi(): SavedFiltersStore {
  const store = useContext(SavedFiltersStoreContext);
  if (store === null) throw new Error('useSavedFiltersStoreApi must be used within SavedFiltersStoreProvider');
  return store;
}
