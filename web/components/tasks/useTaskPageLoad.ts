// Loading the Tasks page's list: the debounced search text (none while searching by note title)
// and the chosen order; the list counts as settled once the load of the current key has finished.

import { useEffect, useState } from 'react';
import type { TasksStore } from '../../stores/tasks-store';

export interface TaskPageLoadInput {
  readonly store: TasksStore;
  /** The debounced search text, or null. */
  readonly queryText: string | null;
  readonly sortBy: string | null;
  readonly sortDirection: string | null;
}

export function useTaskPageLoad({ store, queryText, sortBy, sortDirection }: TaskPageLoadInput): boolean {
  const key = JSON.stringify([queryText, sortBy, sortDirection]);
  const [settledKey, setSettledKey] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    store
      .loadTasks(queryText, null, { sortBy, sortDirection, firstScreen: true })
      .catch((err: unknown) => console.error('[tasks] failed to load the tasks', err))
      .finally(() => {
        if (current) setSettledKey(key);
      });
    return () => {
      current = false;
    };
  }, [store, key, queryText, sortBy, sortDirection]);
  return settledKey === key;
}
