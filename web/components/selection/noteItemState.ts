import type { ActionItemState } from '../../domain/selection';
import type { ListedNote } from '../../stores/notes-store';

/** A note as the action rules see it. */
export function noteItemState(note: ListedNote, openTabIds: ReadonlySet<string>): ActionItemState {
  return {
    isPinned: note.isPinned,
    isInSecondState: note.isArchived,
    isDeleted: note.isDeleted,
    isOpenAsTab: openTabIds.has(note.id),
    noteId: null,
  };
}
