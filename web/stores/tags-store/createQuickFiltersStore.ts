// Builds the quick filters store of the main window.

import { listTagChoices } from '../../feature/tags';
import type { SqlStatements } from '../../platform/adapter/types';
import type { QuickFiltersState, QuickFiltersStore } from './quickFiltersTypes';
import { pushRecentTag } from './recentTags';

export function createQuickFiltersStore(adapter: SqlStatements): QuickFiltersStore {
  const listeners = new Set<() => void>();
  let state: QuickFiltersState = { tagList: [], recentlyAppliedTagIds: [] };
  const set = (patch: Partial<QuickFiltersState>) => {
    state = { ...state, ...patch };
    for (const listener of [...listeners]) listener();
  };
  return {
    refresh: async () => set({ tagList: await listTagChoices(adapter) }),
    pushRecentlyAppliedTag: (tagId) => set({ recentlyAppliedTagIds: pushRecentTag(state.recentlyAppliedTagIds, tagId) }),
    getState: () => state,
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
