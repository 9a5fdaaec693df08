// The drawing facet of the trash and the open-items places: the drawings view in the facet's scope,
// fed by the place's own chips and its debounced query.

import { useCallback } from 'react';
import { useDrawingsView, type DrawingsScope } from '../drawings-place';
import { QUERY_DEBOUNCE_MS } from '../notes';
import { useDebouncedValue } from '@mantine/hooks';
import { useFilterChipsStore, useFilterChipsStoreApi, type FilterChipsState } from '../../stores/filter-chips';
import type { FacetFrameProps } from '../list-place/facetFrameProps';

export interface DrawingFacet {
  readonly frame: FacetFrameProps;
  readonly listedIds: readonly string[];
}

/** `scope` should keep its identity while it does not change. */
export function useDrawingFacet(scope: DrawingsScope): DrawingFacet {
  const chipsStore = useFilterChipsStoreApi();
  const queryText = useFilterChipsStore(useCallback((s: FilterChipsState) => s.queryText, []));
  const [debouncedQuery] = useDebouncedValue(queryText, QUERY_DEBOUNCE_MS);
  const { entity, listedIds } = useDrawingsView({ chipsStore, debouncedQuery, scope });
  return { frame: entity, listedIds };
}
