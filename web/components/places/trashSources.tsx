import { createContext, useContext, useMemo, type ReactNode } from 'react';
import { usePlatformAdapter } from '../../platform/adapter';
import { purgeTrashSource, type OtherTrashKind, type TrashKindSource } from '../../feature/trash-kinds';

export type TrashSources = Readonly<Record<OtherTrashKind, TrashKindSource>>;

const TrashSourcesContext = createContext<TrashSources | null>(null);

/** Lets the tasks and drawings sides hand the trash place their own counting and emptying. */
export function TrashSourcesProvider({ sources, children }: { readonly sources: TrashSources; readonly children: ReactNode }) {
  return <TrashSourcesContext.Provider value={sources}>{children}</TrashSourcesContext.Provider>;
}

/** The provided sources, else the purge of the data layer for each kind. */
export function useTrashSources(): TrashSources {
  const provided = useContext(TrashSourcesContext);
  const adapter = usePlatformAdapter();
  return useMemo(
    () => provided ?? { task: purgeTrashSource(adapter, 'task'), drawing: purgeTrashSource(adapter, 'drawing') },
    [provided, adapter],
  );
}
