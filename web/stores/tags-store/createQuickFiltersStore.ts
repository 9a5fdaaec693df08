// Builds the quick filters store of the main window.

import { listTagChoices } from '../../feature/tags';
import type { SqlStatements } from '../../platform/adapter/types';
import { createStore } from '../../platform/store';
import type { QuickFiltersState, QuickFiltersStore } from './quickFiltersTypes';
import { pushRecentTag } from './recentTags';

export function createQuickFiltersStore(adapter: SqlStatements): QuickFiltersStore {
  const store = createStore<QuickFiltersState>({ tagList: [], recentlyAppliedTagIds: [] });
  const set = store.set;
  return {
    refresh: async () => set({ tagList: await listTagChoices(adapter) }),
    pushRecentlyAppliedTag: (tagId) => set({ recentlyAppliedTagIds: pushRecentTag(store.getState().recentlyAppliedTagIds, tagId) }),
    getState: store.getState,
    subscribe: store.subscribe,
  };
}
