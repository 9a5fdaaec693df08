// The React context that carries the page's saved filters store.

import { createContext } from 'react';
import type { SavedFiltersStore } from './types';

export const SavedFiltersStoreContext = createContext<SavedFiltersStore | null>(null);
