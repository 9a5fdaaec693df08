import { useCallback, useEffect } from 'react';
import { useTagsStore, useTagsStoreApi } from '../../stores/tags-store';
import { NO_TAGS, type NoteTag } from '../list-place/cardContext';

/**
 * The tags of a listed note, asked for while its card or row shows. Each card follows only its own
 * note's tags, so tags arriving for the cards a scroll brings in re-render those cards alone.
 */
export function useCardTags(id: string): readonly NoteTag[] {
  const tagsStore = useTagsStoreApi();
  useEffect(() => tagsStore.showNoteTags([id]), [tagsStore, id]);
  return useTagsStore(useCallback((s) => s.noteTagsByNoteId.get(id) ?? NO_TAGS, [id]));
}
