// The counts of a place's chips while the panel is open: the counts store is active only then.

import { useEffect, useSyncExternalStore } from 'react';
import type { DictionaryCounts, DictionaryCountsStore } from '../../domain/counts';

const noSubscribe = () => () => {};

export function useDictionaryCounts(store: DictionaryCountsStore | null | undefined, active: boolean): DictionaryCounts | null {
  useEffect(() => {
    if (!active || store == null) return;
    return store.activate();
  }, [store, active]);
  const counts = useSyncExternalStore(store?.subscribe ?? noSubscribe, () => store?.counts ?? null);
  return active ? counts : null;
}
