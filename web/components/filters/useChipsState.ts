// Renders from a chips store given directly (the panel also serves private stores).

import { useSyncExternalStore } from 'react';
import type { FilterChipsSnapshot, FilterChipsStore } from '../../stores/filter-chips';

export function useChipsState(store: FilterChipsStore): FilterChipsSnapshot {
  return useSyncExternalStore(store.subscribe, store.getState, store.getState);
}
