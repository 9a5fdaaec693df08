// The tags of the listed tasks: read once per change of the set of ids, then kept by the tags store.

import { useCallback, useEffect, useMemo } from 'react';
import { useTagsStore, useTagsStoreApi, type Tag } from '../../stores/tags-store';
import type { TaskRecord } from '../../stores/tasks-store';

const NONE: readonly Tag[] = [];

export function useListedTaskTags(tasks: readonly TaskRecord[]): (id: string) => readonly Tag[] {
  const store = useTagsStoreApi();
  const byTask = useTagsStore(useCallback((s) => s.taskTagsByTaskId, []));
  const idsKey = useMemo(
    () =>
      tasks
        .map((task) => task.id)
        .sort()
        .join(','),
    [tasks],
  );
  useEffect(() => {
    if (idsKey === '') return;
    store
      .loadTagsForTasks(idsKey.split(','))
      .catch((err: unknown) => console.error('[tags] failed to load the tags of the listed tasks', err));
  }, [store, idsKey]);
  return useCallback((id: string) => byTask.get(id) ?? NONE, [byTask]);
}
