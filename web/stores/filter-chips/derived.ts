// Values derived from a place's chips; the lists and the chips panel read them.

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
