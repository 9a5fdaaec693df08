// Renders from the page's dirty-drawings set.

import { useCallback, useContext, useSyncExternalStore } from 'react';
import type { DirtyDrawingsState } from '../../domain/drawing-close';
import { DrawingsRuntimeContext, requireRuntime } from './context';

export function useDirtyDrawingsStore<T>(selector: (state: DirtyDrawingsState) => T): T {
  const store = requireRuntime(useContext(DrawingsRuntimeContext), 'useDirtyDrawingsStore').dirtyStore;
  const pick = useCallback(() => selector(store.getState()), [store, selector]);
  return useSyncExternalStore(store.subscribe, pick, pick);
}
