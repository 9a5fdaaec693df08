// Builds a page's saved filters store. Every action but `getSavedFilterById` marks the store
// loading while it runs and keeps the message of its failure in `error`; the failure still reaches
// the caller. Saved-filter writes send no event, so the store re-reads only after its own actions.

import {
  insertSavedFilter,
  listPinnedSavedFilters,
  listSavedFilters,
  moveSavedFilter,
  readSavedFilter,
  setSavedFilterPinned,
  tombstoneSavedFilter,
  updateSavedFilterName,
  writeSavedFilterComposition,
} from '../../feature/search-and-filters';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { createStore, withLoading } from '../../platform/store';
import type { SavedFiltersState, SavedFiltersStore } from './types';

const INITIAL_STATE: SavedFiltersState = { savedFilters: [], pinnedSavedFilters: [], isLoading: false, error: null };

export function createSavedFiltersStore(adapter: PlatformAdapter, deviceId: string): SavedFiltersStore {
  const store = createStore(INITIAL_STATE);
  const set = store.set;

  const reloadAll = async () => set({ savedFilters: await listSavedFilters(adapter) });
  const reloadPinned = async () => set({ pinnedSavedFilters: await listPinnedSavedFilters(adapter) });
  const reloadBoth = async () => {
    const [savedFilters, pinnedSavedFilters] = await Promise.all([listSavedFilters(adapter), listPinnedSavedFilters(adapter)]);
    set({ savedFilters, pinnedSavedFilters });
  };

  return {
    getState: store.getState,
    subscribe: store.subscribe,
    loadSavedFilters: () => withLoading(store, reloadAll),
    loadPinnedSavedFilters: () => withLoading(store, reloadPinned),
    createSavedFilter: (input) =>
      withLoading(store, async () => {
        const created = await insertSavedFilter(adapter, deviceId, input);
        await reloadAll();
        return created;
      }),
    renameSavedFilter: (id, name) =>
      withLoading(store, async () => {
        await updateSavedFilterName(adapter, deviceId, id, name);
        // A pinned filter's new name shows in the sidebar as well.
        await reloadBoth();
      }),
    deleteSavedFilter: (id) =>
      withLoading(store, async () => {
        await tombstoneSavedFilter(adapter, deviceId, id);
        await reloadBoth();
      }),
    pinSavedFilter: (id) =>
      withLoading(store, async () => {
        await setSavedFilterPinned(adapter, deviceId, id, true);
        await reloadBoth();
      }),
    unpinSavedFilter: (id) =>
      withLoading(store, async () => {
        await setSavedFilterPinned(adapter, deviceId, id, false);
        await reloadBoth();
      }),
    reorderPinnedSavedFilter: (id, beforeId, afterId) =>
      withLoading(store, async () => {
        await moveSavedFilter(adapter, deviceId, id, beforeId, afterId);
        await reloadBoth();
      }),
    saveComposition: (id, conditions) =>
      withLoading(store, async () => {
        await writeSavedFilterComposition(adapter, deviceId, id, conditions);
        await reloadAll();
      }),
    getSavedFilterById: (id) => readSavedFilter(adapter, id),
  };
}
