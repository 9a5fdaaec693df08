import { useMemo } from 'react';
import { usePlatformAdapter } from '../../platform/adapter';
import { purgeTrashSource, type OtherTrashKind, type TrashKindSource } from '../../feature/trash-kinds';
import { useOptionalDrawingsRuntime } from '../../stores/drawings-store';
import { useOptionalTasksStoreApi } from '../../stores/tasks-store';
import { tasksTrashSource } from './tasksTrashSource';

export type TrashSources = Readonly<Record<OtherTrashKind, TrashKindSource>>;

/**
 * Tasks through the page's tasks store and drawings through the page's drawings store (through
 * the data layer's purge where a page has neither).
 */
export function useTrashSources(): TrashSources {
  const adapter = usePlatformAdapter();
  const tasks = useOptionalTasksStoreApi();
  const drawings = useOptionalDrawingsRuntime()?.drawingsStore ?? null;
  return useMemo(
    () => ({
      task: tasks !== null ? tasksTrashSource(tasks) : purgeTrashSource(adapter, 'task'),
      drawing:
        drawings !== null
          ? { count: () => drawings.countTrashedDrawings(), empty: (ids, progress) => drawings.emptyDrawingsTrash(ids, progress) }
          : purgeTrashSource(adapter, 'drawing'),
    }),
    [adapter, tasks, drawings],
  );
}
