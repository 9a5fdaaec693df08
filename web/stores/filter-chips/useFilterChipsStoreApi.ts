// The place's filter chips store object, for code that reads the chips at the moment it acts.

import { useContext } from 'react';
import { FilterChipsStoreContext } from './context';
import type { FilterChipsStore } from './types';

export function useFilterChipsStoreApi(): FilterChipsStore {
  const store = useContext(FilterChipsStoreContext);
  if (store === null) throw new Error('useFilterChipsStoreApi must be used within FilterChipsStoreProvider');
  return store;
}
