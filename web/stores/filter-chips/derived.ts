// Values derived from a place's chips; the lists and the chips panel read them.

import type { Chips } from '../../domain/db/listPredicates';
import type { SearchRequestOptions } from '../../domain/search';
import { conditionsFromChips, sameConditions } from '../../feature/search-and-filters';
import type { ChipsSnapshot, FilterChipsState } from './types';

/** Some condition narrows the list (the order and grouping do not). */
export function hasActiveConditions(c: FilterChipsState): boolean {
  return (
    c.queryText.trim() !== '' ||
    c.exactMatch ||
    c.titleOnly ||
    c.includeArchive ||
    c.tagIds.length > 0 ||
    c.colorKeys.length > 0 ||
    (c.dateField !== null && c.dateRange !== null)
  );
}

/** The tag, colour and date conditions of the chips, as every list's query reads them. */
export function chipConditionsOf(c: FilterChipsState): Chips {
  return {
    tagIds: c.tagIds,
    tagMatch: c.tagMatch,
    colorKeys: c.colorKeys,
    colorMatch: c.colorMatch,
    dateField: c.dateField ?? undefined,
    dateRangeFrom: c.dateRange?.from ?? null,
    dateRangeTo: c.dateRange?.to ?? null,
  };
}

/**
 * The conditions of the chips as the notes search reads them: titles only, the archive included,
 * and the tag, colour and date conditions (the exact match goes to the search beside them).
 */
export function notesSearchConditionsOf(c: FilterChipsState): SearchRequestOptions {
  return { titleOnly: c.titleOnly, ...chipConditionsOf(c), includeArchive: c.includeArchive };
}

function hasExplicitSort(c: FilterChipsState): boolean {
  return c.sortBy !== null && c.sortBy !== 'auto' && c.sortDirection !== null;
}

export function canSaveAsFilter(c: FilterChipsState): boolean {
  return hasActiveConditions(c) || c.groupBy !== 'none' || hasExplicitSort(c);
}

/** The chips differ from the attached filter's conditions as last applied or saved. */
export function conditionsChanged(c: FilterChipsState): boolean {
  if (c.attachedFilterId === null || c.attachedConditions === null) return false;
  const scope = c.attachedConditions.scope;
  return !sameConditions(c.attachedConditions, conditionsFromChips(c, { scope }));
}

/** Whether the sidebar's tag or colour item stands for what the place shows. */
export function isSidebarSelection(c: FilterChipsState): boolean {
  if (c.attachedFilterId !== null) return true;
  if (c.queryText.trim() !== '' || c.exactMatch || c.titleOnly || c.includeArchive) return false;
  return (c.tagIds.length === 1 && c.colorKeys.length === 0) || (c.colorKeys.length === 1 && c.tagIds.length === 0);
}

export function chipsSnapshot(c: FilterChipsState): ChipsSnapshot {
  return {
    queryText: c.queryText,
    exactMatch: c.exactMatch,
    titleOnly: c.titleOnly,
    includeArchive: c.includeArchive,
    tagIds: [...c.tagIds],
    tagMatch: c.tagMatch,
    colorKeys: [...c.colorKeys],
    colorMatch: c.colorMatch,
    dateField: c.dateField,
    dateRange: c.dateRange === null ? null : { ...c.dateRange },
    dateRangePreset: c.dateRangePreset,
    groupBy: c.groupBy,
    sortBy: c.sortBy,
    sortDirection: c.sortDirection,
    attachedFilterId: c.attachedFilterId,
    attachedConditions: c.attachedConditions,
  };
}
