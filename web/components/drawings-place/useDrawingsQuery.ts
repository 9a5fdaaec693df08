import { useEffect, useRef, useState } from 'react';
import type { FilterChipsState } from '../../stores/filter-chips';
import { useDrawingsStoreApi, type DrawingsView } from '../../stores/drawings-store';
import { drawingsOrderOf, facetPlaceQuery, type DrawingsScope } from './drawingsScope';

export interface DrawingsQueryInput {
  readonly view: DrawingsView;
  /** Null in the drawings place. */
  readonly scope: DrawingsScope | null;
  readonly chips: FilterChipsState;
  readonly debouncedQuery: string;
  readonly pinnedSection: boolean;
}

export interface DrawingsQueryState {
  /** Changes whenever the list asked for changes. */
  readonly key: string;
  /** The load of the current key has finished; a failed load never settles. */
  readonly settled: boolean;
}

/**
 * Asks the drawings store for the list the view shows whenever its key changes: the place's
 * search, or a facet's place query (cleared when the facet goes away).
 */
export function useDrawingsQuery({ view, scope, chips, debouncedQuery, pinnedSection }: DrawingsQueryInput): DrawingsQueryState {
  const store = useDrawingsStoreApi();
  const order = drawingsOrderOf(chips, debouncedQuery);
  const placeInput = { view, text: debouncedQuery, exact: chips.exactMatch, titleOnly: chips.titleOnly, order, pinnedSection };
  const facetQuery = scope === null ? null : facetPlaceQuery(scope, chips, debouncedQuery);
  const key = JSON.stringify(facetQuery ?? placeInput);
  const latest = useRef(key);
  latest.current = key;
  const input = useRef({ placeInput, facetQuery });
  input.current = { placeInput, facetQuery };
  const [settledKey, setSettledKey] = useState<string | null>(null);

  useEffect(() => {
    const { placeInput: p, facetQuery: q } = input.current;
    const load =
      q !== null
        ? store.setPlaceQuery(q)
        : store.setSearchQuery(p.view, p.text, p.exact, {
            titleOnly: p.titleOnly,
            sortBy: p.order?.sortBy ?? null,
            sortDirection: p.order?.sortDirection ?? null,
            pinnedSection: p.pinnedSection,
          });
    load
      .then(() => {
        if (latest.current === key) setSettledKey(key);
      })
      .catch((err: unknown) => console.error('[drawings] failed to load the drawings list', err));
  }, [store, key]);

  const isFacet = scope !== null;
  useEffect(() => {
    if (!isFacet) return;
    return () => {
      store.setPlaceQuery(null).catch((err: unknown) => console.error('[drawings] failed to clear the place query', err));
    };
  }, [store, isFacet]);

  return { key, settled: settledKey === key };
}
