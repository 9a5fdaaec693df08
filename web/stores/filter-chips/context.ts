// The React context that carries a place's filter chips store.

import { createContext } from 'react';
import type { FilterChipsStore } from './types';

export const FilterChipsStoreContext = createContext<FilterChipsStore | null>(null);
