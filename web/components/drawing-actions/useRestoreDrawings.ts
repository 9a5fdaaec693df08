import { useCallback } from 'react';
import { useDrawingsStoreApi } from '../../stores/drawings-store';

/** Restores drawings from the trash; answers "restored" when they are back. */
export function useRestoreDrawings(): (ids: readonly string[]) => Promise<'restored' | 'cancelled'> {
  const store = useDrawingsStoreApi();
  return useCallback(
    async (ids) => {
      await store.restoreDrawings(ids);
      return 'restored';
    },
    [store],
  );
}
