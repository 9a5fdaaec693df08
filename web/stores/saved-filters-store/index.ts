// The saved filters store of a page: the lists of saved filters and every saved-filter action.

export * from './types';
export { createSavedFiltersStore } from './createSavedFiltersStore';
export { SavedFiltersStoreProvider, useSavedFiltersStore, useSavedFiltersStoreApi } from './kit';
