// The provider and hooks of a place's filter chips store.

import { createStoreKit } from '../../platform/store';
import type { FilterChipsStore } from './types';

const filterChips = createStoreKit<FilterChipsStore>('FilterChips');
export const FilterChipsStoreProvider = filterChips.Provider;
export const useFilterChipsStore = filterChips.useStore;
/** For code that reads the chips at the moment it acts. */
export const useFilterChipsStoreApi = filterChips.useStoreApi;
