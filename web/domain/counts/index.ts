export {
  countOf,
  countDictionaryPart,
  countingKeys,
  countingSets,
  countPlaceDictionary,
  placeScopeOf,
  sameCounts,
  type DictionaryCounts,
  type DictionarySet,
  type PlaceScope,
  type PlaceScopeResolver,
} from './placeCounts';
export { createDictionaryCountsStore, type DictionaryCountsStore } from './store';
