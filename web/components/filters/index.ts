// The filter screens: the chips panel of a place's top bar, the saved filters sidebar section, the
// management page and the composition editor.

export { FilterChipsPanel, type FilterChipsPanelProps, type ChipCategory, type ChipFocus } from './FilterChipsPanel';
export { QueryOptionToggles, type UnavailableQueryOptions } from './QueryOptionToggles';
export { usePlaceFilterPanel, type PlaceChips, type FilterPanelSpec } from './usePlaceFilterPanel';
export { usePlaceDictionaryCounts, notesCountsSet } from './usePlaceDictionaryCounts';
export { useApplySavedFilter } from './useApplySavedFilter';
export { SavedFiltersSidebarSection } from './SavedFiltersSidebarSection';
export { SavedFiltersManagement } from './SavedFiltersManagement';
export { SavedFilterCompositionEditor } from './SavedFilterCompositionEditor';
