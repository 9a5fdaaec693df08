// The filter screens: the chips panel of a place's top bar, the saved filters sidebar section, the
// management page and the composition editor.

export { type PlaceChips } from './usePlaceFilterPanel';
export { usePlaceDictionaryCounts, notesCountsSet } from './usePlaceDictionaryCounts';
