// The provider and hooks of the page's saved filters store.

import { createStoreKit } from '../../platform/store';
import type { SavedFiltersStore } from './types';

const savedFilters = createStoreKit<SavedFiltersStore>('SavedFilters');
export const SavedFiltersStoreProvider = savedFilters.Provider;
export const useSavedFiltersStore = savedFilters.useStore;
export const useSavedFiltersStoreApi = savedFilters.useStoreApi;
