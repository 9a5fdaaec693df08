// The note panel's tag services over the page's tags store: the store's lists and actions, so that
// the panel, the cards and the popovers share one picture of the tags. Tasks stay with `base`.

import type { TagsStore } from '../../../stores/tags-store';
import type { NoteSideServices } from '../meta/noteSideServices';

export function tagsStoreSideServices(tags: TagsStore, base: NoteSideServices): NoteSideServices {
  return {
    ...base,
    async listTags() {
      await tags.loadManagementTags();
      return tags.getState().managementTags;
    },
    async listNoteTags(noteId) {
      await tags.loadNoteTagsForNote(noteId);
      return tags.getState().noteTagsByNoteId.get(noteId) ?? [];
    },
    assignTag: (noteId, tagId) => tags.assignTagToNote(noteId, tagId),
    removeTag: (noteId, tagId) => tags.removeTagFromNote(noteId, tagId),
    findOrCreateTag: (name) => tags.findOrCreateTag(name),
  };
}
