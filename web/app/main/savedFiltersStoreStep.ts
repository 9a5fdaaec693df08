// The boot step of the saved filters store: both lists are read before the workspace shows.

import { createElement } from 'react';
import { createSavedFiltersStore, SavedFiltersStoreProvider } from '../../stores/saved-filters-store';
import type { MountedStore, StoreStepContext } from './bootTypes';

export async function createSavedFiltersStoreStep({ adapter, deviceId }: StoreStepContext): Promise<readonly MountedStore[]> {
  const store = createSavedFiltersStore(adapter, deviceId);
  await Promise.all([store.loadSavedFilters(), store.loadPinnedSavedFilters()]).catch((err: unknown) =>
    console.error('[filters] failed to load the saved filters', err),
  );
  return [{ name: 'savedFilters', wrap: (children) => createElement(SavedFiltersStoreProvider, { store }, children) }];
}
