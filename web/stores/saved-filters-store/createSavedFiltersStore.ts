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
import type { SavedFiltersState, SavedFiltersStore } from './types';

const INITIAL_STATE: SavedFiltersState = { savedFilters: [], pinnedSavedFilters: [], isLoading: false, error: null };

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

export function createSavedFiltersStore(adapter: PlatformAdapter, deviceId: string): SavedFiltersStore {
  const listeners = new Set<() => void>();
  let state = INITIAL_STATE;

  const set = (patch: Partial<SavedFiltersState>) => {
    state = { ...state, ...patch };
    for (const listener of [...listeners]) listener();
  };

  async function withLoading<T>(run: () => Promise<T>): Promise<T> {
    set({ isLoading: true, error: null });
    try {
      const result = await run();
      set({ isLoading: false });
      return result;
    } catch (error) {
      set({ isLoading: false, error: messageOf(error) });
      throw error;
    }
  }

  const reloadAll = async () => set({ savedFilters: await listSavedFilters(adapter) });
  const reloadPinned = async () => set({ pinnedSavedFilters: await listPinnedSavedFilters(adapter) });
  const reloadBoth = async () => {
    const [savedFilters, pinnedSavedFilters] = await Promise.all([listSavedFilters(adapter), listPinnedSavedFilters(adapter)]);
    set({ savedFilters, pinnedSavedFilters });
  };

  return {
    getState: () => state,
    subscribe: (listener) => {
      const entry = () => listener();
      listeners.add(entry);
      return () => listeners.delete(entry);
    },
    loadSavedFilters: () => withLoading(reloadAll),
    loadPinnedSavedFilters: () => withLoading(reloadPinned),
    createSavedFilter: (input) =>
      withLoading(async () => {
        const created = await insertSavedFilter(adapter, deviceId, input);
        await reloadAll();
        return created;
      }),
    renameSavedFilter: (id, name) =>
      withLoading(async () => {
        await updateSavedFilterName(adapter, deviceId, id, name);
        // A pinned filter's new name shows in the sidebar as well.
        await reloadBoth();
      }),
    deleteSavedFilter: (id) =>
      withLoading(async () => {
        await tombstoneSavedFilter(adapter, deviceId, id);
        await reloadBoth();
      }),
    pinSavedFilter: (id) =>
      withLoading(async () => {
        await setSavedFilterPinned(adapter, deviceId, id, true);
        await reloadBoth();
      }),
    unpinSavedFilter: (id) =>
      withLoading(async () => {
        await setSavedFilterPinned(adapter, deviceId, id, false);
        await reloadBoth();
      }),
    reorderPinnedSavedFilter: (id, beforeId, afterId) =>
      withLoading(async () => {
        await moveSavedFilter(adapter, deviceId, id, beforeId, afterId);
        await reloadBoth();
      }),
    saveComposition: (id, conditions) =>
      withLoading(async () => {
        await writeSavedFilterComposition(adapter, deviceId, id, conditions);
        await reloadAll();
      }),
    getSavedFilterById: (id) => readSavedFilter(adapter, id),
  };
}
