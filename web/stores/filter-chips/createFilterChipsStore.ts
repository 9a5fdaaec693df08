// The filter chips store of one place. Order and grouping changes are written to the place's order
// memory, which is used only while no saved filter is attached and the place takes part in it.

import { conditionsFromChips } from '../../feature/search-and-filters';
import type {
  FilterChipsActions,
  FilterChipsSnapshot,
  FilterChipsState,
  FilterChipsStore,
  FilterChipsStoreOptions,
  RememberedOrder,
} from './types';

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
  const listeners = new Set<() => void>();
  let inNavPlace = false;
  let state: FilterChipsState = {
    ...CONDITION_DEFAULTS,
    ...(memory?.read() ?? AUTOMATIC),
    attachedFilterId: null,
    attachedConditions: null,
  };
  let snapshot: FilterChipsSnapshot | null = null;

  const set = (patch: Partial<FilterChipsState>) => {
    const changed = (Object.keys(patch) as (keyof FilterChipsState)[]).some((key) => patch[key] !== state[key]);
    if (!changed) return;
    state = { ...state, ...patch };
    snapshot = null;
    for (const listener of [...listeners]) listener();
  };
  const memoryUsable = () => memory !== null && state.attachedFilterId === null && !inNavPlace;
  const remember = () => {
    if (memoryUsable()) memory?.write({ sortBy: state.sortBy, sortDirection: state.sortDirection, groupBy: state.groupBy });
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
    toggleTag: (id) => set({ tagIds: state.tagIds.includes(id) ? state.tagIds.filter((t) => t !== id) : [...state.tagIds, id] }),
    setTagIds: (ids) => set({ tagIds: unique(ids) }),
    toggleColor: (key) =>
      set({ colorKeys: state.colorKeys.includes(key) ? state.colorKeys.filter((k) => k !== key) : [...state.colorKeys, key] }),
    setColorKeys: (keys) => set({ colorKeys: unique(keys) }),
    setColorMatch: (colorMatch) =>
      set({ colorMatch, colorKeys: colorMatch === 'single' && state.colorKeys.length > 1 ? state.colorKeys.slice(0, 1) : state.colorKeys }),
    setDateRange: (dateRange) => set({ dateRange, dateRangePreset: null }),
    setDateRangePreset: (dateRangePreset, dateRange) => set({ dateRangePreset, dateRange }),
    setGroupBy: (groupBy) => setOrder({ groupBy }),
    setSortBy: (sortBy) => setOrder({ sortBy }),
    setSortDirection: (sortDirection) => setOrder({ sortDirection }),
    setSortPair: ({ sortBy, sortDirection }) => setOrder({ sortBy, sortDirection }),
    adoptOrderMemory: () => {
      if (!memoryUsable() || memory === null) return;
      const order = memory.read();
      if (order.sortBy !== state.sortBy || order.sortDirection !== state.sortDirection || order.groupBy !== state.groupBy) set(order);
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
      if (state.attachedFilterId !== null) set({ attachedConditions: conditions });
    },
    restorePlace: (snap) => set({ ...snap }),
    reset: () => {
      set({ ...CONDITION_DEFAULTS, attachedFilterId: null, attachedConditions: null });
      const order = memory !== null && !inNavPlace ? memory.read() : AUTOMATIC;
      set(order);
    },
    resetConditions: () => {
      const attached = state.attachedFilterId !== null;
      set({ ...CONDITION_DEFAULTS, attachedFilterId: null, attachedConditions: null });
      if (attached && memory !== null) set(inNavPlace ? AUTOMATIC : memory.read());
    },
  };

  return {
    ...actions,
    getState: () => (snapshot ??= { ...state, ...actions }),
    subscribe: (listener) => {
      const entry = () => listener();
      listeners.add(entry);
      return () => listeners.delete(entry);
    },
  };
}
