// The conditions of a saved filter as one comparable record, the conversions between that record,
// a place's filter chips and what a place applies, and the date presets with their ranges. All
// functions here are pure; the date presets read the local time zone of the page.

import { chipConditions, dateRangeCondition, type Chips, type Conditions } from '../../domain/db/listPredicates';

export type SortBy = 'auto' | 'relevance' | 'updated_at' | 'created_at' | 'title';
export type SortDirection = 'asc' | 'desc';
export type TagMatch = 'any' | 'all';
export type ColorMatch = 'any' | 'single';
export type DateField = 'created_at' | 'updated_at';
export type GroupBy = 'day' | 'week' | 'month';
export type WeekStart = 'monday' | 'sunday';

/** The date presets, in the order the date row lists them. */
export const DATE_PRESETS = ['today', 'yesterday', 'this_week', 'last_week', 'this_month', 'last_month', 'this_year', 'last_year'] as const;

export type DatePreset = (typeof DATE_PRESETS)[number];

/** Both ends in milliseconds, both included. */
export interface DateRange {
  readonly from: number;
  readonly to: number;
}

/** The comparable content of a saved filter. */
export interface SavedFilterConditions {
  readonly scope: string;
  /** Trimmed; null for none. */
  readonly queryText: string | null;
  readonly exactMatch: boolean;
  readonly titleOnly: boolean;
  /** Sorted, no duplicates. */
  readonly tagIds: readonly string[];
  readonly tagMatch: TagMatch;
  /** Sorted, no duplicates. */
  readonly colorKeys: readonly string[];
  readonly colorMatch: ColorMatch;
  readonly dateField: DateField | null;
  readonly dateRangeFrom: number | null;
  readonly dateRangeTo: number | null;
  readonly dateRangePreset: DatePreset | null;
  readonly groupBy: GroupBy | null;
  readonly includeArchive: boolean;
  readonly sortBy: SortBy;
  readonly sortDirection: SortDirection;
}

/** What a place's chips take when a saved filter is applied. */
export interface AppliedFilter {
  readonly filterId: string;
  readonly scope: string;
  /** Empty for none. */
  readonly queryText: string;
  readonly exactMatch: boolean;
  readonly titleOnly: boolean;
  readonly tagIds: readonly string[];
  readonly tagMatch: TagMatch;
  readonly colorKeys: readonly string[];
  readonly colorMatch: ColorMatch;
  readonly includeArchive: boolean;
  readonly dateField: DateField | null;
  readonly dateRange: DateRange | null;
  readonly dateRangePreset: DatePreset | null;
  readonly groupBy: GroupBy | null;
  /** Both null for the automatic order. */
  readonly sortBy: Exclude<SortBy, 'auto'> | null;
  readonly sortDirection: SortDirection | null;
}

/** The condition fields of a place's filter chips. */
export interface FilterChipsFields {
  readonly queryText: string;
  readonly exactMatch: boolean;
  readonly titleOnly: boolean;
  readonly includeArchive: boolean;
  readonly tagIds: readonly string[];
  readonly tagMatch: TagMatch;
  readonly colorKeys: readonly string[];
  readonly colorMatch: ColorMatch;
  readonly dateField: DateField | null;
  readonly dateRange: DateRange | null;
  readonly dateRangePreset: DatePreset | null;
  readonly groupBy: GroupBy | 'none';
  readonly sortBy: SortBy | null;
  readonly sortDirection: SortDirection | null;
}

export interface NormalisedDateRange {
  readonly dateField: DateField | null;
  readonly dateRangeFrom: number | null;
  readonly dateRangeTo: number | null;
  readonly dateRangePreset: DatePreset | null;
}

function isDatePreset(value: unknown): value is DatePreset {
  return typeof value === 'string' && (DATE_PRESETS as readonly string[]).includes(value);
}

/**
 * A preset wins over bounds; bounds count only in pairs; without a date field nothing counts.
 * A preset this build does not know counts as none.
 */
export function normaliseDateRange(
  dateField: DateField | null | undefined,
  dateRangeFrom: number | null | undefined,
  dateRangeTo: number | null | undefined,
  dateRangePreset: string | null | undefined,
): NormalisedDateRange {
  const none: NormalisedDateRange = { dateField: null, dateRangeFrom: null, dateRangeTo: null, dateRangePreset: null };
  if (dateField === null || dateField === undefined) return none;
  if (isDatePreset(dateRangePreset)) {
    return { dateField, dateRangeFrom: null, dateRangeTo: null, dateRangePreset };
  }
  if (typeof dateRangeFrom === 'number' && typeof dateRangeTo === 'number') {
    return { dateField, dateRangeFrom, dateRangeTo, dateRangePreset: null };
  }
  return none;
}

/** Orders that have a direction of their own. */
export function hasSortDirection(sortBy: string | null | undefined): boolean {
  return sortBy === 'updated_at' || sortBy === 'created_at' || sortBy === 'title';
}

export interface SortPair {
  readonly sortBy: SortBy;
  readonly sortDirection: SortDirection;
}

/** The automatic order unless both an order and a direction are set; relevance is always "desc". */
export function normaliseSortPair(sortBy: SortBy | null | undefined, sortDirection: SortDirection | null | undefined): SortPair {
  if (sortBy === null || sortBy === undefined || sortBy === 'auto' || sortDirection === null || sortDirection === undefined) {
    return { sortBy: 'auto', sortDirection: 'desc' };
  }
  return { sortBy, sortDirection: hasSortDirection(sortBy) ? sortDirection : 'desc' };
}

/** Trimmed; blank or absent gives null. */
export function normaliseQueryText(queryText: string | null | undefined): string | null {
  if (typeof queryText !== 'string') return null;
  const trimmed = queryText.trim();
  return trimmed === '' ? null : trimmed;
}

function sortedUnique(values: readonly string[] | undefined): string[] {
  return [...new Set(values ?? [])].sort();
}

/** The subset of a stored saved filter that `conditionsOfSavedFilter` reads. */
export interface StoredFilterFields {
  readonly scope: string;
  readonly queryText: string | null;
  readonly exactMatch: boolean;
  readonly titleOnly: boolean;
  readonly tagMatch: TagMatch;
  readonly colorMatch: ColorMatch;
  readonly dateField: DateField | null;
  readonly dateRangeFrom: number | null;
  readonly dateRangeTo: number | null;
  readonly dateRangePreset: string | null;
  readonly groupBy: GroupBy | null;
  readonly includeArchive: boolean;
  readonly sortBy: SortBy;
  readonly sortDirection: SortDirection;
}

export function conditionsOfSavedFilter(detail: {
  readonly filter: StoredFilterFields;
  readonly tagIds: readonly string[];
  readonly colorKeys: readonly string[];
}): SavedFilterConditions {
  const f = detail.filter;
  return {
    scope: f.scope,
    queryText: normaliseQueryText(f.queryText),
    exactMatch: f.exactMatch,
    titleOnly: f.titleOnly,
    tagIds: sortedUnique(detail.tagIds),
    tagMatch: f.tagMatch,
    colorKeys: sortedUnique(detail.colorKeys),
    colorMatch: f.colorMatch,
    ...normaliseDateRange(f.dateField, f.dateRangeFrom, f.dateRangeTo, f.dateRangePreset),
    groupBy: f.groupBy,
    includeArchive: f.includeArchive,
    sortBy: f.sortBy,
    sortDirection: hasSortDirection(f.sortBy) ? f.sortDirection : 'desc',
  };
}

export function conditionsFromChips(chips: FilterChipsFields, options: { readonly scope: string }): SavedFilterConditions {
  return {
    scope: options.scope,
    queryText: normaliseQueryText(chips.queryText),
    exactMatch: chips.exactMatch,
    titleOnly: chips.titleOnly,
    tagIds: sortedUnique(chips.tagIds),
    tagMatch: chips.tagMatch,
    colorKeys: sortedUnique(chips.colorKeys),
    colorMatch: chips.colorMatch,
    ...normaliseDateRange(chips.dateField, chips.dateRange?.from ?? null, chips.dateRange?.to ?? null, chips.dateRangePreset),
    groupBy: chips.groupBy === 'none' ? null : chips.groupBy,
    includeArchive: chips.includeArchive,
    ...normaliseSortPair(chips.sortBy, chips.sortDirection),
  };
}

function sameSet(a: readonly string[], b: readonly string[]): boolean {
  const left = new Set(a);
  const right = new Set(b);
  if (left.size !== right.size) return false;
  for (const value of left) if (!right.has(value)) return false;
  return true;
}

const SCALAR_FIELDS = [
  'scope',
  'queryText',
  'exactMatch',
  'titleOnly',
  'tagMatch',
  'colorMatch',
  'dateField',
  'dateRangeFrom',
  'dateRangeTo',
  'dateRangePreset',
  'groupBy',
  'includeArchive',
  'sortBy',
  'sortDirection',
] as const satisfies readonly (keyof SavedFilterConditions)[];

/** Every scalar strictly equal; tags and colours equal as sets. */
export function sameConditions(a: SavedFilterConditions, b: SavedFilterConditions): boolean {
  for (const field of SCALAR_FIELDS) if (a[field] !== b[field]) return false;
  return sameSet(a.tagIds, b.tagIds) && sameSet(a.colorKeys, b.colorKeys);
}

/** What a place applies for a saved filter at `now`: a preset becomes its current range. */
export function buildAppliedFilter(filterId: string, conditions: SavedFilterConditions, now: number, weekStart: WeekStart): AppliedFilter {
  let dateRange: DateRange | null = null;
  if (conditions.dateRangePreset !== null) {
    dateRange = datePresetRange(conditions.dateRangePreset, now, weekStart);
  } else if (conditions.dateRangeFrom !== null && conditions.dateRangeTo !== null) {
    dateRange = { from: conditions.dateRangeFrom, to: conditions.dateRangeTo };
  }
  return {
    filterId,
    scope: conditions.scope,
    queryText: conditions.queryText ?? '',
    exactMatch: conditions.exactMatch,
    titleOnly: conditions.titleOnly,
    tagIds: [...conditions.tagIds],
    tagMatch: conditions.tagMatch,
    colorKeys: [...conditions.colorKeys],
    colorMatch: conditions.colorMatch,
    includeArchive: conditions.includeArchive,
    dateField: conditions.dateField,
    dateRange,
    dateRangePreset: conditions.dateRangePreset,
    groupBy: conditions.groupBy,
    sortBy: conditions.sortBy === 'auto' ? null : conditions.sortBy,
    sortDirection: conditions.sortBy === 'auto' ? null : conditions.sortDirection,
  };
}

/** The setting's value as a week start: "monday" unless it is "sunday". */
export function weekStartOf(value: string | null | undefined): WeekStart {
  return value === 'sunday' ? 'sunday' : 'monday';
}

/**
 * The start of a local calendar day. Days and months outside their range carry into the next
 * unit (day 0 is the last day of the month before, month -1 is December of the year before).
 */
function startOfLocalDay(year: number, month: number, day: number): number {
  const date = new Date(0);
  date.setFullYear(year, month, day);
  date.setHours(0, 0, 0, 0);
  return date.getTime();
}

function period(year: number, month: number, day: number, nextYear: number, nextMonth: number, nextDay: number): DateRange {
  return { from: startOfLocalDay(year, month, day), to: startOfLocalDay(nextYear, nextMonth, nextDay) - 1 };
}

/**
 * The range of a date preset at `now` in local time, both ends included: `to` is one millisecond
 * before the next period starts, so a day across a daylight-saving change is 23 or 25 hours long.
 */
export function datePresetRange(preset: DatePreset, now: number, weekStart: WeekStart): DateRange {
  const at = new Date(now);
  if (Number.isNaN(at.getTime())) throw new Error(`feature/search-and-filters: invalid time ${String(now)} for date preset "${preset}"`);
  const y = at.getFullYear();
  const m = at.getMonth();
  const d = at.getDate();
  switch (preset) {
    case 'today':
    case 'yesterday': {
      const k = preset === 'today' ? 0 : 1;
      return period(y, m, d - k, y, m, d - k + 1);
    }
    case 'this_week':
    case 'last_week': {
      const k = preset === 'this_week' ? 0 : 1;
      const sundayBased = at.getDay();
      const w = weekStart === 'sunday' ? sundayBased : (sundayBased + 6) % 7;
      const c = d - w - 7 * k;
      return period(y, m, c, y, m, c + 7);
    }
    case 'this_month':
    case 'last_month': {
      const k = preset === 'this_month' ? 0 : 1;
      return period(y, m - k, 1, y, m - k + 1, 1);
    }
    case 'this_year':
    case 'last_year': {
      const k = preset === 'this_year' ? 0 : 1;
      return period(y - k, 0, 1, y - k + 1, 0, 1);
    }
    default:
      throw new Error(`feature/search-and-filters: unknown date preset "${String(preset)}"`);
  }
}

/** The part of an applied filter that the list predicates select by. */
export type FilterChipsSelection = Pick<AppliedFilter, 'tagIds' | 'tagMatch' | 'colorKeys' | 'colorMatch' | 'dateField' | 'dateRange'>;

/** The chips of the list predicates for an applied filter (bounds left out without a range). */
function chipsOfFilter(filter: FilterChipsSelection): Chips {
  const chips: Chips = {
    tagIds: filter.tagIds,
    tagMatch: filter.tagMatch,
    colorKeys: filter.colorKeys,
    colorMatch: filter.colorMatch,
  };
  if (filter.dateField === null || filter.dateRange === null) return chips;
  return { ...chips, dateField: filter.dateField, dateRangeFrom: filter.dateRange.from, dateRangeTo: filter.dateRange.to };
}

/** The tag, colour and date conditions of an applied filter on the entity alias `alias`. */
export function filterConditionsSql(alias: string, filter: FilterChipsSelection): Conditions {
  const chips = chipsOfFilter(filter);
  const tagsAndColours = chipConditions(alias, chips);
  const dates = dateRangeCondition(alias, chips);
  return {
    conditions: [...tagsAndColours.conditions, ...dates.conditions],
    params: [...tagsAndColours.params, ...dates.params],
  };
}
