// Hands the page's saved filters store down to its components.

import type { ReactNode } from 'react';
import { SavedFiltersStoreContext } from './context';
import type { SavedFiltersStore } from './types';

export function SavedFiltersStoreProvider({ store, children }: { store: SavedFiltersStore; children?: ReactNode }) {
  return <SavedFiltersStoreContext.Provider value={store}>{children}</SavedFiltersStoreContext.Provider>;
}
