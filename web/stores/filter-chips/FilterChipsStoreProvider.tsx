// Hands a place's filter chips store down to its components.

import type { ReactNode } from 'react';
import { FilterChipsStoreContext } from './context';
import type { FilterChipsStore } from './types';

export function FilterChipsStoreProvider({ store, children }: { store: FilterChipsStore; children?: ReactNode }) {
  return <FilterChipsStoreContext.Provider value={store}>{children}</FilterChipsStoreContext.Provider>;
}
