import { createContext, useContext, useMemo, type ReactNode } from 'react';
import { usePlatformAdapter } from '../../platform/adapter';
import { purgeTrashSource, type OtherTrashKind, type TrashKindSource } from '../../feature/trash-kinds';
import { useOptionalDrawingsRuntime } from '../../stores/drawings-store';
import { useOptionalTasksStoreApi } from '../../stores/tasks-store';
import { tasksTrashSource } from './tasksTrashSource';

export type TrashSources = Readonly<Record<OtherTrashKind, TrashKindSource>>;

const TrashSourcesContext = createContext<TrashSources | null>(null);

/** Lets the tasks and drawings sides hand the trash place their own counting and emptying. */
export function TrashSourcesProvider({ sources, children }: { readonly sources: TrashSources; readonly children: ReactNode }) {
  return <TrashSourcesContext.Provider value={sources}>{children}</TrashSourcesContext.Provider>;
}

/**
 * The provided sources, else tasks through the page's tasks store and drawings through the page's
 * drawings store (through the data layer's purge where a page has neither).
 */
export function useTrashSources(): TrashSources {
  const provided = useContext(TrashSourcesContext);
  const adapter = usePlatformAdapter();
  const tasks = useOptionalTasksStoreApi();
  const drawings = useOptionalDrawingsRuntime()?.drawingsStore ?? null;
  return useMemo(
    () =>
      provided ?? {
        task: tasks !== null ? tasksTrashSource(tasks) : purgeTrashSource(adapter, 'task'),
        drawing:
          drawings !== null
            ? { count: () => drawings.countTrashedDrawings(), empty: (ids, progress) => drawings.emptyDrawingsTrash(ids, progress) }
            : purgeTrashSource(adapter, 'drawing'),
      },
    [provided, adapter, tasks, drawings],
  );
}
