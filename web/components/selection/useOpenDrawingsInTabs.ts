import { useCallback } from 'react';
import { useNotesStoreApi } from '../../stores/notes-store';
import type { OpenResult } from './openResult';
import { useBatchOpenGuard } from './useBatchOpenGuard';

/** Opens drawings as background tabs, under the batch guard. */
export function useOpenDrawingsInTabs(): (ids: readonly string[]) => Promise<OpenResult> {
  const store = useNotesStoreApi();
  const guard = useBatchOpenGuard();
  return useCallback(
    async (ids) => {
      if (ids.length === 0) return 'none';
      if (!(await guard(ids.length))) return 'cancelled';
      for (const id of ids) await store.openDrawingInTab(id);
      return 'opened';
    },
    [store, guard],
  );
}
