// The React context that carries the main window's quick filters store.

import { createContext } from 'react';
import type { QuickFiltersStore } from './quickFiltersTypes';

export const QuickFiltersStoreContext = createContext<QuickFiltersStore | null>(null);
