export { type DictionaryCounts, type DictionarySet } from './placeCounts';
export { createDictionaryCountsStore, type DictionaryCountsStore } from './store';
