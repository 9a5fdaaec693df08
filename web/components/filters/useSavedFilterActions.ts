// The filters page's actions. A failure is kept in the store's `error` and logged; the lists stay
// as they were, and no action ends as an unhandled rejection.

import { useMemo } from 'react';
import { useSavedFiltersStoreApi, type SavedFilter } from '../../stores/saved-filters-store';

export interface SavedFilterActions {
  create(name: string): void;
  togglePin(filter: SavedFilter): void;
  rename(filter: SavedFilter, name: string): void;
  reorder(id: string, beforeId: string | null, afterId: string | null): void;
  remove(filter: SavedFilter): void;
}

const logged = (what: string) => (err: unknown) => console.error(`[filters] failed to ${what}`, err);

export function useSavedFilterActions(): SavedFilterActions {
  const store = useSavedFiltersStoreApi();
  return useMemo(
    () => ({
      create: (name) => void store.createSavedFilter({ name, scope: 'notes' }).catch(logged('create the filter')),
      togglePin: (filter) =>
        void (filter.isPinned ? store.unpinSavedFilter(filter.id) : store.pinSavedFilter(filter.id)).catch(
          logged('pin or unpin the filter'),
        ),
      rename: (filter, name) => void store.renameSavedFilter(filter.id, name).catch(logged('rename the filter')),
      reorder: (id, beforeId, afterId) => void store.reorderPinnedSavedFilter(id, beforeId, afterId).catch(logged('move the filter')),
      remove: (filter) => void store.deleteSavedFilter(filter.id).catch(logged('delete the filter')),
    }),
    [store],
  );
}
