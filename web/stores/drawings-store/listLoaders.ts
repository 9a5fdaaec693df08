// What a list of the drawings store loads: the plain list of a place, or a search. Each answers
// the drawings with the place counts (the place list takes no counts).

import { countDrawingsByPlace, listDrawings, searchDrawings, type DrawingPlaceCounts, type DrawingQuery } from '../../domain/drawings';
import type { SqlStatements } from '../../platform/adapter/types';
import type { DrawingRecord, DrawingSearchOptions, DrawingsView } from './types';

export type MainLoader =
  | { readonly kind: 'plain'; readonly view: DrawingsView; readonly pinnedSection: boolean }
  | { readonly kind: 'search'; readonly query: DrawingQuery };

export interface LoadedList {
  readonly drawings: DrawingRecord[];
  readonly counts: DrawingPlaceCounts;
}

export async function runMainLoader(adapter: SqlStatements, loader: MainLoader): Promise<LoadedList> {
  if (loader.kind === 'plain') {
    const [drawings, counts] = await Promise.all([
      listDrawings(adapter, loader.view, { pinnedSection: loader.pinnedSection }),
      countDrawingsByPlace(adapter, { view: loader.view }),
    ]);
    return { drawings, counts };
  }
  const [drawings, counts] = await Promise.all([searchDrawings(adapter, loader.query), countDrawingsByPlace(adapter, loader.query)]);
  return { drawings, counts };
}

/** Whether the options narrow the list beyond its text (an explicit sort counts). */
function optionsNarrow(options: DrawingSearchOptions): boolean {
  return (
    (options.tagIds?.length ?? 0) > 0 ||
    (options.colorKeys?.length ?? 0) > 0 ||
    options.onlyAnnotated === true ||
    (options.dateRangeFrom != null && options.dateRangeTo != null) ||
    (options.sortBy != null && options.sortBy !== '')
  );
}

/** The plain list of the view, or the search the text and options ask for. */
export function mainLoaderFor(view: DrawingsView, queryText: string, exactMatch: boolean, options: DrawingSearchOptions): MainLoader {
  if (queryText.trim() === '' && !optionsNarrow(options)) {
    return { kind: 'plain', view, pinnedSection: options.pinnedSection === true };
  }
  const query: DrawingQuery = {
    view,
    queryText,
    exactMatch,
    titleOnly: options.titleOnly === true,
    pinnedSection: options.pinnedSection === true,
    onlyAnnotated: options.onlyAnnotated === true,
    ...(options.sortBy != null ? { sortBy: options.sortBy } : {}),
    ...(options.sortDirection != null ? { sortDirection: options.sortDirection } : {}),
    ...(options.tagIds !== undefined ? { tagIds: options.tagIds } : {}),
    ...(options.colorKeys !== undefined ? { colorKeys: options.colorKeys } : {}),
    ...(options.dateRangeFrom != null ? { dateRangeFrom: options.dateRangeFrom } : {}),
    ...(options.dateRangeTo != null ? { dateRangeTo: options.dateRangeTo } : {}),
  };
  return { kind: 'search', query };
}
