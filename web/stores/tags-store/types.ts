// The tags store of a page: the full tag list, the pinned tags and the tags of every note, task and
// drawing a view asked for, with every tag action.

import type { Tag, TagLinkChange, TagUsageCounts } from '../../feature/tags';

export type { Tag, TagUsageCounts } from '../../feature/tags';

export type TagEntityKind = 'note' | 'task' | 'drawing';

/** Entity id → its live tags; lists are replaced only when they change. */
export type TagsByEntityId = ReadonlyMap<string, readonly Tag[]>;

/** A rename that met another tag's name and waits for the user's answer. */
export interface PendingMerge {
  readonly sourceTagId: string;
  readonly sourceName: string;
  readonly targetTag: Tag;
}

export interface TagsState {
  /** Every live tag: pinned ones by position, then the others by name. */
  readonly managementTags: readonly Tag[];
  readonly pinnedTags: readonly Tag[];
  /** The tags of the current note. */
  readonly noteTags: readonly Tag[];
  readonly noteTagsByNoteId: TagsByEntityId;
  readonly taskTagsByTaskId: TagsByEntityId;
  readonly drawingTagsByDrawingId: TagsByEntityId;
  readonly pendingMerge: PendingMerge | null;
  /** True while an action runs. */
  readonly isLoading: boolean;
  /** The message of the last failed action. */
  readonly error: string | null;
}

export interface TagsActions {
  loadManagementTags(): Promise<void>;
  loadPinnedTags(): Promise<void>;
  loadNoteTags(noteId: string): Promise<void>;
  loadNoteTagsForNote(noteId: string): Promise<void>;
  loadNoteTagsForNotes(noteIds: readonly string[]): Promise<void>;
  /**
   * Reads the tags of the notes whose cards are on screen, unless already held or asked for: the
   * asks of one task go in one read. A failed read is logged and asked again by the next ask.
   */
  showNoteTags(noteIds: readonly string[]): void;
  loadTagsForTask(taskId: string): Promise<void>;
  loadTagsForTasks(taskIds: readonly string[]): Promise<void>;
  loadTagsForDrawing(drawingId: string): Promise<void>;
  loadTagsForDrawings(drawingIds: readonly string[]): Promise<void>;
  createTag(name: string): Promise<Tag>;
  /** The live tag with the trimmed name in any letter case, or a new one. */
  findOrCreateTag(name: string): Promise<Tag>;
  /** Renames, or sets `pendingMerge` when the name belongs to another tag. */
  renameTag(tagId: string, newName: string): Promise<void>;
  confirmMerge(): Promise<void>;
  cancelMerge(): void;
  deleteTag(tagId: string): Promise<void>;
  getActiveEntityCountsForTag(tagId: string): Promise<TagUsageCounts>;
  pinTag(tagId: string): Promise<void>;
  unpinTag(tagId: string): Promise<void>;
  reorderPinnedTag(tagId: string, beforeId: string | null, afterId: string | null): Promise<void>;
  applyTagChanges(kind: TagEntityKind, changes: readonly TagLinkChange[]): Promise<void>;
  assignTagToNote(noteId: string, tagId: string): Promise<void>;
  removeTagFromNote(noteId: string, tagId: string): Promise<void>;
  assignTagToTask(taskId: string, tagId: string): Promise<void>;
  removeTagFromTask(taskId: string, tagId: string): Promise<void>;
  assignTagToDrawing(drawingId: string, tagId: string): Promise<void>;
  removeTagFromDrawing(drawingId: string, tagId: string): Promise<void>;
}

export interface TagsStore extends TagsActions {
  getState(): TagsState;
  subscribe(listener: () => void): () => void;
}
