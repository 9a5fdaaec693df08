import { useEffect, useMemo, useRef, useState } from 'react';
import { explicitOrder } from '../../domain/notes-place';
import { openedNoteIds } from '../../domain/workspace';
import { notesSearchConditionsOf, type FilterChipsState } from '../../stores/filter-chips';
import { useNotesStore, useNotesStoreApi, type NotesSearchOptions, type NotesView } from '../../stores/notes-store';
import { useDebouncedValue } from '@mantine/hooks';

/** The search text is debounced by this long before the place searches. */
export const QUERY_DEBOUNCE_MS = 175;

export interface NotesSearchState {
  readonly debouncedQuery: string;
  /** Changes with every new search (view, text, conditions, open notes, explicit order). */
  readonly searchKey: string;
  /** The call for the latest key has resolved. */
  readonly settled: boolean;
}

/** Nothing narrows or orders the list: the store shows the view's plain list. */
function isPlainSearch(queryText: string, options: NotesSearchOptions): boolean {
  return (
    queryText.trim() === '' &&
    (options.tagIds?.length ?? 0) === 0 &&
    (options.colorKeys?.length ?? 0) === 0 &&
    (options.dateField === undefined || options.dateRangeFrom == null || options.dateRangeTo == null) &&
    options.sortOverride == null &&
    options.includeArchive !== true
  );
}

/**
 * Runs the store's search whenever the view, the debounced text, the conditions, the open notes
 * (for the windows view) or the explicit order change. A plain list the store already loaded for
 * the view is not read again.
 */
export function useNotesSearch(view: NotesView, chips: FilterChipsState, tabsEnabled: boolean): NotesSearchState {
  const store = useNotesStoreApi();
  const workspace = useNotesStore((s) => s.workspace);
  const windowedNoteIds = useNotesStore((s) => s.windowedNoteIds);
  const [debouncedQuery] = useDebouncedValue(chips.queryText, QUERY_DEBOUNCE_MS);
  const openedIds = useMemo(
    () => (view === 'windows' ? [...openedNoteIds(workspace, tabsEnabled, windowedNoteIds)].sort() : []),
    [view, workspace, tabsEnabled, windowedNoteIds],
  );
  const explicit = explicitOrder({
    queryText: debouncedQuery,
    sortBy: chips.sortBy,
    sortDirection: chips.sortDirection,
    groupBy: chips.groupBy,
  });
  const options: NotesSearchOptions = { ...notesSearchConditionsOf(chips), sortOverride: explicit };
  const searchKey = JSON.stringify([view, debouncedQuery, chips.exactMatch, options, openedIds]);
  // The view's plain list, read whole already (the boot's, for one), is settled from the first
  // frame: its empty state does not wait for the effect below, which runs after a paint.
  const [settledKey, setSettledKey] = useState<string | null>(() => {
    const state = store.getState();
    const loaded = view !== 'windows' && state.view === view && !state.isLoading && state.error === null;
    return loaded && isPlainSearch(debouncedQuery, options) ? searchKey : null;
  });
  const latestKey = useRef(searchKey);
  latestKey.current = searchKey;
  const lastWasPlain = useRef(true);
  const optionsRef = useRef(options);
  optionsRef.current = options;

  useEffect(() => {
    const key = searchKey;
    const opts = optionsRef.current;
    const plain = isPlainSearch(debouncedQuery, opts);
    const alreadyLoaded = plain && lastWasPlain.current && view !== 'windows';
    lastWasPlain.current = plain;
    const done = alreadyLoaded ? store.whenIdle() : store.setSearchQuery(view, debouncedQuery, chips.exactMatch, opts);
    done
      .then(() => {
        if (latestKey.current === key) setSettledKey(key);
      })
      .catch((err: unknown) => console.error('[notes] search failed', err));
    // The key holds every input of the search.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [store, searchKey]);

  return { debouncedQuery, searchKey, settled: settledKey === searchKey };
}
