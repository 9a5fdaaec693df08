// The chip counts of a place: one counts store per place, told the place's current list; it counts
// only while the filter panel is open (the panel activates it).

import { useEffect, useMemo } from 'react';
import { createDictionaryCountsStore, type DictionaryCountsStore, type DictionarySet } from '../../domain/counts';
import { buildSearchRequest } from '../../domain/search';
import { usePlatformAdapter } from '../../platform/adapter';
import { notesSearchConditionsOf, type FilterChipsState } from '../../stores/filter-chips';

export function usePlaceDictionaryCounts(set: DictionarySet | null): DictionaryCountsStore {
  const adapter = usePlatformAdapter();
  const store = useMemo(() => createDictionaryCountsStore(adapter), [adapter]);
  const key = JSON.stringify(set);
  useEffect(() => store.setSet(set), [store, key]); // eslint-disable-line react-hooks/exhaustive-deps
  return store;
}

/** The notes places' list for the counts: the search the place runs (none for the open notes). */
export function notesCountsSet(
  view: 'notes' | 'archive' | 'trash' | 'windows',
  queryText: string,
  chips: FilterChipsState,
): DictionarySet | null {
  if (view === 'windows') return null;
  return {
    kind: 'note',
    query: buildSearchRequest(view, queryText, chips.exactMatch, notesSearchConditionsOf(chips)),
  };
}
