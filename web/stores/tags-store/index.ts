// The tags store of a page: tag lists, the tags of notes, tasks and drawings, every tag action.

export * from './types';
export { createTagsStore } from './createTagsStore';
export { TagsStoreProvider } from './TagsStoreProvider';
export { useTagsStore } from './useTagsStore';
export { useTagsStoreApi } from './useTagsStoreApi';
export { NO_TAGS } from './tagLists';
