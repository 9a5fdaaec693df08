// Renders from the drawings store: the component re-renders when the picked value changes.
// Selectors should answer stored values (records, lists and maps keep their identity while unchanged).

import { useCallback, useContext, useSyncExternalStore } from 'react';
import { DrawingsRuntimeContext, requireRuntime } from './context';
import type { DrawingsStoreState } from './types';

export function useDrawingsStore<T>(selector: (state: DrawingsStoreState) => T): T {
  const store = requireRuntime(useContext(DrawingsRuntimeContext), 'useDrawingsStore').drawingsStore;
  const pick = useCallback(() => selector(store.getState()), [store, selector]);
  return useSyncExternalStore(store.subscribe, pick, pick);
}
