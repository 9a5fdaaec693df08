// Hands the main window's quick filters store down to its components.

import type { ReactNode } from 'react';
import { QuickFiltersStoreContext } from './quickFiltersContext';
import type { QuickFiltersStore } from './quickFiltersTypes';

export function QuickFiltersStoreProvider({ store, children }: { store: QuickFiltersStore; children?: ReactNode }) {
  return <QuickFiltersStoreContext.Provider value={store}>{children}</QuickFiltersStoreContext.Provider>;
}
