// The order and grouping a list place takes from its filter chips: whether the order is explicit,
// which date the rows group by (if any), and the grouping in effect.

import type { Granularity } from './periods';

export type SortBy = 'auto' | 'relevance' | 'updated_at' | 'created_at' | 'title';
export type SortDirection = 'asc' | 'desc';
export type GroupBy = 'none' | Granularity;
export type PlaceKind = 'notes' | 'tasks' | 'drawings';
export type GroupingDateField = 'updatedAt' | 'createdAt' | 'deletedAt';

/** The fields of the chips that decide order and grouping. */
export interface OrderChips {
  readonly queryText: string;
  readonly sortBy: SortBy | null;
  readonly sortDirection: SortDirection | null;
  readonly groupBy: GroupBy;
}

export interface ExplicitOrder {
  readonly sortBy: Exclude<SortBy, 'auto'>;
  readonly sortDirection: SortDirection;
}

/** The chosen order, unless it is automatic or has no direction. */
export function explicitOrder(chips: OrderChips): ExplicitOrder | null {
  const { sortBy, sortDirection } = chips;
  if (sortBy === null || sortBy === 'auto' || sortDirection === null) return null;
  return { sortBy, sortDirection };
}

/** The order a search is asked for: none for automatic or relevance. */
export function orderOverride(chips: OrderChips): ExplicitOrder | null {
  const order = explicitOrder(chips);
  return order === null || order.sortBy === 'relevance' ? null : order;
}

/** "desc" unless an explicit order other than relevance gives a direction. */
export function effectiveSortDirection(chips: OrderChips): SortDirection {
  return orderOverride(chips)?.sortDirection ?? 'desc';
}

/** The date the rows group by, or null when this order cannot group. */
export function groupingDateField(chips: OrderChips, placeKind: PlaceKind, inTrash: boolean): GroupingDateField | null {
  const order = explicitOrder(chips);
  if (order?.sortBy === 'updated_at') return 'updatedAt';
  if (order?.sortBy === 'created_at') return 'createdAt';
  if (order?.sortBy === 'title') return null;
  if (placeKind === 'notes' && chips.queryText.trim() !== '') return null;
  return inTrash ? 'deletedAt' : 'createdAt';
}

export function groupingAvailable(chips: OrderChips, placeKind: PlaceKind, inTrash: boolean): boolean {
  return groupingDateField(chips, placeKind, inTrash) !== null;
}

export function effectiveGroupBy(chips: OrderChips, placeKind: PlaceKind, inTrash: boolean): GroupBy {
  return groupingAvailable(chips, placeKind, inTrash) ? chips.groupBy : 'none';
}

/** Periods run in the explicit direction; automatic and relevance orders put the newest first. */
export function groupDirection(chips: OrderChips): SortDirection {
  const order = explicitOrder(chips);
  return order === null || order.sortBy === 'relevance' ? 'desc' : order.sortDirection;
}
