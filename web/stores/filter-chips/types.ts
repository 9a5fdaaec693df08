// The filter chips of one list place: the query text with its search modes, tag, colour and date
// conditions, archive inclusion, order and grouping, and the saved filter they came from.

import type {
  AppliedFilter,
  ColorMatch,
  DatePreset,
  DateRange,
  DateField,
  FilterChipsFields,
  SavedFilterConditions,
  SortBy,
  SortDirection,
  TagMatch,
} from '../../feature/search-and-filters';

export type GroupByChoice = FilterChipsFields['groupBy'];

export interface FilterChipsState extends FilterChipsFields {
  readonly attachedFilterId: string | null;
  readonly attachedConditions: SavedFilterConditions | null;
}

/** A copy of every field, to move a place's chips elsewhere and back. */
export type ChipsSnapshot = FilterChipsState;

export interface RememberedOrder {
  readonly sortBy: SortBy | null;
  readonly sortDirection: SortDirection | null;
  readonly groupBy: GroupByChoice;
}

/** The place's order setting. */
export interface OrderMemory {
  read(): RememberedOrder;
  write(order: RememberedOrder): void;
}

export interface FilterChipsActions {
  setQueryText(text: string): void;
  setExactMatch(on: boolean): void;
  setTitleOnly(on: boolean): void;
  setIncludeArchive(on: boolean): void;
  setTagMatch(mode: TagMatch): void;
  setDateField(field: DateField | null): void;
  toggleTag(id: string): void;
  setTagIds(ids: readonly string[]): void;
  toggleColor(key: string): void;
  setColorKeys(keys: readonly string[]): void;
  setColorMatch(mode: ColorMatch): void;
  setDateRange(range: DateRange | null): void;
  setDateRangePreset(preset: DatePreset | null, range: DateRange | null): void;
  setGroupBy(groupBy: GroupByChoice): void;
  setSortBy(sortBy: SortBy | null): void;
  setSortDirection(direction: SortDirection | null): void;
  setSortPair(pair: { readonly sortBy: SortBy | null; readonly sortDirection: SortDirection | null }): void;
  adoptOrderMemory(): void;
  setInNavPlace(flag: boolean): void;
  applyFilter(filter: Partial<AppliedFilter> & { readonly filterId: string }): void;
  commitAttachedConditions(conditions: SavedFilterConditions): void;
  restorePlace(snapshot: ChipsSnapshot): void;
  reset(): void;
  resetConditions(): void;
}

export type FilterChipsSnapshot = FilterChipsState & FilterChipsActions;

export interface FilterChipsStore extends FilterChipsActions {
  getState(): FilterChipsSnapshot;
  subscribe(listener: () => void): () => void;
}

export interface FilterChipsStoreOptions {
  readonly orderMemory?: OrderMemory;
}
