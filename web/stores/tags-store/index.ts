// The tags store of a page: tag lists, the tags of notes, tasks and drawings, every tag action.

export * from './types';
export { createTagsStore } from './createTagsStore';
export { TagsStoreProvider } from './TagsStoreProvider';
export { useTagsStore } from './useTagsStore';
export { useTagsStoreApi } from './useTagsStoreApi';
export { NO_TAGS } from './tagLists';
export * from './quickFiltersTypes';
export { createQuickFiltersStore } from './createQuickFiltersStore';
export { QuickFiltersStoreProvider } from './QuickFiltersStoreProvider';
export { useQuickFiltersStore } from './useQuickFiltersStore';
export { useQuickFiltersStoreApi } from './useQuickFiltersStoreApi';
export { pushRecentTag, RECENT_TAGS_LIMIT } from './recentTags';
