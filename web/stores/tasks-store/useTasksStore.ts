// Renders from the tasks store: the component re-renders only when the selected value changes.

import { useCallback, useContext, useSyncExternalStore } from 'react';
import { TasksStoreContext } from './context';
import type { TasksStore, TasksStoreSnapshot } from './types';

/** The page's tasks store, or null on a page without one. */
export function useTasksStoreApi(): TasksStore | null {
  return useContext(TasksStoreContext);
}

export function useTasksStore<T>(selector: (snapshot: TasksStoreSnapshot) => T): T {
  const store = useContext(TasksStoreContext);
  if (store === null) throw new Error('useTasksStore must be used within TasksStoreProvider');
  const pick = useCallback(() => selector(store.getState()), [store, selector]);
  return useSyncExternalStore(store.subscribe, pick, pick);
}
