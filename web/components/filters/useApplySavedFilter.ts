// Applies a saved filter to the notes places' chips: the filter's conditions as of now (a date
// preset becomes today's range), and the notes view for a notes filter. A missing filter does nothing.

import { useCallback } from 'react';
import { buildAppliedFilter, conditionsOfSavedFilter } from '../../feature/search-and-filters';
import { usePlatformAdapter } from '../../platform/adapter';
import { weekStartSetting } from '../../platform/settings';
import { useFilterChipsStoreApi } from '../../stores/filter-chips';
import { useNotesStoreApi } from '../../stores/notes-store';
import { useSavedFiltersStoreApi } from '../../stores/saved-filters-store';

export function useApplySavedFilter(): (filterId: string) => Promise<void> {
  const adapter = usePlatformAdapter();
  const filters = useSavedFiltersStoreApi();
  const chips = useFilterChipsStoreApi();
  const notes = useNotesStoreApi();
  return useCallback(
    async (filterId: string) => {
      const detail = await filters.getSavedFilterById(filterId);
      if (detail === null) return;
      const conditions = conditionsOfSavedFilter(detail);
      chips.applyFilter(buildAppliedFilter(filterId, conditions, Date.now(), weekStartSetting.get(adapter)));
      if (conditions.scope === 'notes') await notes.setView('notes');
    },
    [adapter, filters, chips, notes],
  );
}
