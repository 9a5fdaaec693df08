// Which list a drawings view shows: the drawings place (following the store's view) or a facet of
// the trash or of the open items, with the conditions the facet's chips set.

import { chipConditionsOf, type FilterChipsState, type FilterChipsStore } from '../../stores/filter-chips';
import type { DrawingPlaceQuery } from '../../stores/drawings-store';
import { explicitOrder } from '../../domain/notes-place';

export type DrawingsScope = { readonly kind: 'trash' } | { readonly kind: 'opened'; readonly openedIds: readonly string[] };

/** What a facet frame hands the view. */
export interface DrawingsFacetInput {
  readonly chipsStore: FilterChipsStore;
  readonly debouncedQuery: string;
  readonly scope: DrawingsScope;
}

/** The explicit order of the chips, or null for the automatic one. */
export function drawingsOrderOf(chips: Pick<FilterChipsState, 'sortBy' | 'sortDirection'>, queryText: string) {
  const order = explicitOrder({ queryText, sortBy: chips.sortBy, sortDirection: chips.sortDirection, groupBy: 'none' });
  return order === null || order.sortBy === 'relevance' ? null : order;
}

/** The place query of a facet: its scope plus every condition of its chips. */
export function facetPlaceQuery(scope: DrawingsScope, chips: FilterChipsState, queryText: string): DrawingPlaceQuery {
  const order = drawingsOrderOf(chips, queryText);
  const conditions = {
    queryText,
    exactMatch: chips.exactMatch,
    titleOnly: chips.titleOnly,
    ...chipConditionsOf(chips),
    ...(order === null ? {} : { sortBy: order.sortBy, sortDirection: order.sortDirection }),
  };
  return scope.kind === 'trash' ? { view: 'trash', ...conditions } : { openedIds: scope.openedIds, ...conditions };
}

/** An unfinished "#tag" mention at the end of the text is no search yet. */
export function withoutTrailingMention(text: string): string {
  return text.replace(/(^|\s)#[^\s#]*$/u, '$1').trimEnd();
}
