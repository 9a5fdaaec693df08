// The tags store of a page: tag lists, the tags of notes, tasks and drawings, every tag action.

export * from './types';
export { createTagsStore } from './createTagsStore';
export {
  TagsStoreProvider,
  useTagsStore,
  useTagsStoreApi,
  QuickFiltersStoreProvider,
  useQuickFiltersStore,
  useQuickFiltersStoreApi,
} from './kit';
export { NO_TAGS } from './tagLists';
export * from './quickFiltersTypes';
export { createQuickFiltersStore } from './createQuickFiltersStore';
