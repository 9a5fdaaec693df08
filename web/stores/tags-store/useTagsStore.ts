// Renders from the tags store: the component re-renders when the picked value changes. Selectors
// should answer stored values (lists and maps keep their identity while unchanged).

import { useCallback, useContext, useSyncExternalStore } from 'react';
import { TagsStoreContext } from './context';
import type { TagsState } from './types';

export function useTagsStore<T>(selector: (state: TagsState) => T): T {
  const store = useContext(TagsStoreContext);
  if (store === null) throw new Error('useTagsStore must be used within TagsStoreProvider');
  const pick = useCallback(() => selector(store.getState()), [store, selector]);
  return useSyncExternalStore(store.subscribe, pick, pick);
}
