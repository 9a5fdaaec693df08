// The filter chips store of one place. Order and grouping changes are written to the place's order
// memory, which is used only while no saved filter is attached and the place takes part in it.

import { conditionsFromChips } from '../../feature/search-and-filters';
import { createStore, snapshotWithActions } from '../../platform/store';
import type { FilterChipsActions, FilterChipsState, FilterChipsStore, FilterChipsStoreOptions, RememberedOrder } from './types';

const unique = <T>(values: readonly T[]): T[] => [...new Set(values)];

const CONDITION_DEFAULTS = {
  queryText: '',
  exactMatch: false,
  titleOnly: false,
  includeArchive: false,
  tagIds: [],
  tagMatch: 'any',
  colorKeys: [],
  colorMatch: 'any',
  dateField: null,
  dateRange: null,
  dateRangePreset: null,
} as const satisfies Partial<FilterChipsState>;

const AUTOMATIC: RememberedOrder = { sortBy: null, sortDirection: null, groupBy: 'none' };

export function createFilterChipsStore(options: FilterChipsStoreOptions = {}): FilterChipsStore {
  const memory = options.orderMemory ?? null;
  let inNavPlace = false;
  const store = createStore<FilterChipsState>({
    ...CONDITION_DEFAULTS,
    ...(memory?.read() ?? AUTOMATIC),
    attachedFilterId: null,
    attachedConditions: null,
  });
  const set = store.set;
  const memoryUsable = () => memory !== null && store.state.attachedFilterId === null && !inNavPlace;
  const remember = () => {
    if (memoryUsable())
      memory?.write({ sortBy: store.state.sortBy, sortDirection: store.state.sortDirection, groupBy: store.state.groupBy });
  };
  const setOrder = (patch: Partial<RememberedOrder>) => {
    set(patch);
    remember();
  };

  const actions: FilterChipsActions = {
    setQueryText: (queryText) => set({ queryText }),
    setExactMatch: (exactMatch) => set({ exactMatch }),
    setTitleOnly: (titleOnly) => set({ titleOnly }),
    setIncludeArchive: (includeArchive) => set({ includeArchive }),
    setTagMatch: (tagMatch) => set({ tagMatch }),
    setDateField: (dateField) => set({ dateField }),
    toggleTag: (id) =>
      set({ tagIds: store.state.tagIds.includes(id) ? store.state.tagIds.filter((t) => t !== id) : [...store.state.tagIds, id] }),
    setTagIds: (ids) => set({ tagIds: unique(ids) }),
    toggleColor: (key) =>
      set({
        colorKeys: store.state.colorKeys.includes(key) ? store.state.colorKeys.filter((k) => k !== key) : [...store.state.colorKeys, key],
      }),
    setColorKeys: (keys) => set({ colorKeys: unique(keys) }),
    setColorMatch: (colorMatch) =>
      set({
        colorMatch,
        colorKeys: colorMatch === 'single' && store.state.colorKeys.length > 1 ? store.state.colorKeys.slice(0, 1) : store.state.colorKeys,
      }),
    setDateRange: (dateRange) => set({ dateRange, dateRangePreset: null }),
    setDateRangePreset: (dateRangePreset, dateRange) => set({ dateRangePreset, dateRange }),
    setGroupBy: (groupBy) => setOrder({ groupBy }),
    setSortBy: (sortBy) => setOrder({ sortBy }),
    setSortDirection: (sortDirection) => setOrder({ sortDirection }),
    setSortPair: ({ sortBy, sortDirection }) => setOrder({ sortBy, sortDirection }),
    adoptOrderMemory: () => {
      if (!memoryUsable() || memory === null) return;
      const order = memory.read();
      if (order.sortBy !== store.state.sortBy || order.sortDirection !== store.state.sortDirection || order.groupBy !== store.state.groupBy)
        set(order);
    },
    setInNavPlace: (flag) => {
      if (flag === inNavPlace) return;
      inNavPlace = flag;
      if (!flag) actions.adoptOrderMemory();
    },
    applyFilter: (filter) => {
      const fields = {
        queryText: filter.queryText ?? '',
        exactMatch: filter.exactMatch ?? false,
        titleOnly: filter.titleOnly ?? false,
        includeArchive: filter.includeArchive ?? false,
        tagIds: unique(filter.tagIds ?? []),
        tagMatch: filter.tagMatch ?? 'any',
        colorKeys: unique(filter.colorKeys ?? []),
        colorMatch: filter.colorMatch ?? 'any',
        dateField: filter.dateField ?? null,
        dateRange: filter.dateRange ?? null,
        dateRangePreset: filter.dateRangePreset ?? null,
        groupBy: filter.groupBy ?? 'none',
        sortBy: filter.sortBy ?? null,
        sortDirection: filter.sortDirection ?? null,
      } satisfies Omit<FilterChipsState, 'attachedFilterId' | 'attachedConditions'>;
      set({
        ...fields,
        attachedFilterId: filter.filterId,
        attachedConditions: conditionsFromChips(fields, { scope: filter.scope ?? 'notes' }),
      });
    },
    commitAttachedConditions: (conditions) => {
      if (store.state.attachedFilterId !== null) set({ attachedConditions: conditions });
    },
    restorePlace: (snap) => set({ ...snap }),
    reset: () => {
      set({ ...CONDITION_DEFAULTS, attachedFilterId: null, attachedConditions: null });
      const order = memory !== null && !inNavPlace ? memory.read() : AUTOMATIC;
      set(order);
    },
    resetConditions: () => {
      const attached = store.state.attachedFilterId !== null;
      set({ ...CONDITION_DEFAULTS, attachedFilterId: null, attachedConditions: null });
      if (attached && memory !== null) set(inNavPlace ? AUTOMATIC : memory.read());
    },
  };

  return {
    ...actions,
    getState: snapshotWithActions(store, () => actions),
    subscribe: store.subscribe,
  };
}
