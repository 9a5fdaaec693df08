// The providers and hooks of the page's tags store and the main window's quick filters store.

import { createStoreKit } from '../../platform/store';
import type { QuickFiltersStore } from './quickFiltersTypes';
import type { TagsStore } from './types';

const tags = createStoreKit<TagsStore>('Tags');
export const TagsStoreProvider = tags.Provider;
/** Selectors should answer stored values (lists and maps keep their identity while unchanged). */
export const useTagsStore = tags.useStore;
export const useTagsStoreApi = tags.useStoreApi;

const quickFilters = createStoreKit<QuickFiltersStore>('QuickFilters');
export const QuickFiltersStoreProvider = quickFilters.Provider;
export const useQuickFiltersStore = quickFilters.useStore;
export const useQuickFiltersStoreApi = quickFilters.useStoreApi;
