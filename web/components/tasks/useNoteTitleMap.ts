// The titles of the live notes by id, held from the notes store while the view is mounted.

import { useEffect, useMemo } from 'react';
import { useNotesStore, useNotesStoreApi } from '../../stores/notes-store';

export function useNoteTitleMap(): ReadonlyMap<string, string> {
  const store = useNotesStoreApi();
  useEffect(() => {
    store.acquireNoteTitles();
    return () => store.releaseNoteTitles();
  }, [store]);
  const titles = useNotesStore((s) => s.noteTitles);
  return useMemo(() => new Map(titles.map((entry) => [entry.id, entry.title ?? ''] as const)), [titles]);
}
