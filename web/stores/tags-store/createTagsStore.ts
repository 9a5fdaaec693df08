// Builds a page's tags store. Every action but `cancelMerge` and `getActiveEntityCountsForTag`
// marks the store loading while it runs and keeps the message of its failure in `error` (the
// failure still reaches the caller). Other windows' "tags-changed" events make it re-read all it
// holds; this page's own actions re-read what they changed.

import { onTagsChanged } from '../../domain/db/changeEvents';
import { ENTITY_TAGS } from '../../domain/links/linkTables';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { createStore, withLoading } from '../../platform/store';
import {
  countTagUsage,
  insertTag,
  listLinkedTags,
  listLinkedTagsForMany,
  listPinnedTags,
  listTags,
  mergeTagInto,
  moveTag,
  setTagPinned,
  TagNameCollisionError,
  tagLinkChanges,
  tombstoneTag,
  updateTagName,
  writeEntityTagLinks,
  type Tag,
} from '../../feature/tags';
import { distinctIds, MAP_FIELD, mergeTagLists, NO_TAGS } from './tagLists';
import type { TagEntityKind, TagsActions, TagsState, TagsStore } from './types';

const INITIAL_STATE: TagsState = {
  managementTags: [],
  pinnedTags: [],
  noteTags: [],
  noteTagsByNoteId: new Map(),
  taskTagsByTaskId: new Map(),
  drawingTagsByDrawingId: new Map(),
  pendingMerge: null,
  isLoading: false,
  error: null,
};

interface RefreshScope {
  readonly pinned: boolean;
  readonly note: boolean;
  readonly cards: boolean;
}

const EVERYTHING: RefreshScope = { pinned: true, note: true, cards: true };
const PINNED_AND_CARDS: RefreshScope = { pinned: true, note: false, cards: true };

const lowered = (name: string) => name.trim().toLocaleLowerCase();

export function createTagsStore(adapter: PlatformAdapter, deviceId: string): TagsStore {
  const store = createStore(INITIAL_STATE);
  const set = store.set;
  let currentNoteId: string | null = null;

  const reloadManagement = async () => set({ managementTags: await listTags(adapter) });
  const reloadPinned = async () => set({ pinnedTags: await listPinnedTags(adapter) });

  async function reloadNoteTags(noteId: string): Promise<void> {
    const tags = await listLinkedTags(adapter, ENTITY_TAGS, noteId);
    // A load overtaken by another note's keeps its answer to itself.
    if (currentNoteId === noteId) set({ noteTags: tags });
  }

  /** One batch read of the ids' tags, merged into the kind's map. */
  async function reloadMany(kind: TagEntityKind, ids: readonly string[]): Promise<void> {
    const wanted = distinctIds(ids);
    if (wanted.length === 0) return;
    const read = await listLinkedTagsForMany(adapter, ENTITY_TAGS, wanted);
    const field = MAP_FIELD[kind];
    const merged = mergeTagLists(store.state[field], wanted, read, NO_TAGS[kind]);
    if (merged !== store.state[field]) set({ [field]: merged });
  }

  // The cards' asks: gathered until the end of the task, then read together.
  const asked = new Set<string>();
  let gathered: string[] = [];
  function showNoteTags(noteIds: readonly string[]): void {
    const held = store.state.noteTagsByNoteId;
    const fresh = noteIds.filter((id) => !held.has(id) && !asked.has(id));
    if (fresh.length === 0) return;
    for (const id of fresh) asked.add(id);
    if (gathered.length === 0) {
      queueMicrotask(() => {
        const batch = gathered;
        gathered = [];
        reloadMany('note', batch)
          .catch((err: unknown) => console.error('[tags] failed to load the tags of the cards on screen', err))
          .finally(() => {
            for (const id of batch) asked.delete(id);
          });
      });
    }
    gathered.push(...fresh);
  }

  async function reloadOne(kind: TagEntityKind, id: string): Promise<void> {
    const read = await listLinkedTags(adapter, ENTITY_TAGS, id);
    const field = MAP_FIELD[kind];
    const merged = mergeTagLists(store.state[field], [id], new Map([[id, read]]), NO_TAGS[kind]);
    if (merged !== store.state[field]) set({ [field]: merged });
  }

  async function refresh(scope: RefreshScope): Promise<void> {
    const reads: Promise<void>[] = [reloadManagement()];
    if (scope.pinned) reads.push(reloadPinned());
    if (scope.note && currentNoteId !== null) reads.push(reloadNoteTags(currentNoteId));
    if (scope.cards) {
      for (const kind of ['note', 'task', 'drawing'] as const) reads.push(reloadMany(kind, [...store.state[MAP_FIELD[kind]].keys()]));
    }
    await Promise.all(reads);
  }

  async function applyTagChanges(kind: TagEntityKind, changes: Parameters<TagsActions['applyTagChanges']>[1]): Promise<void> {
    await writeEntityTagLinks(adapter, deviceId, changes);
    const ids = distinctIds(changes.map((change) => change.entityId));
    if (ids.length === 0) return;
    await reloadMany(kind, ids);
    if (kind === 'note' && currentNoteId !== null && ids.includes(currentNoteId)) {
      set({ noteTags: store.state.noteTagsByNoteId.get(currentNoteId) ?? NO_TAGS.note });
    }
  }

  const change = (kind: TagEntityKind, entityId: string, tagId: string, assigned: boolean) =>
    withLoading(store, () => applyTagChanges(kind, tagLinkChanges([entityId], tagId, assigned)));

  const noteChange = (noteId: string, tagId: string, assigned: boolean) => {
    currentNoteId = noteId;
    return change('note', noteId, tagId, assigned);
  };

  async function findOrCreate(name: string): Promise<Tag> {
    const wanted = lowered(name);
    const managed = store.state.managementTags.find((tag) => lowered(tag.name) === wanted);
    if (managed !== undefined) return managed;
    try {
      const tag = await insertTag(adapter, deviceId, name);
      await reloadManagement();
      return tag;
    } catch (error) {
      if (!(error instanceof TagNameCollisionError)) throw error;
      // Another window created it meanwhile.
      await reloadManagement();
      const existing = store.state.managementTags.find((tag) => lowered(tag.name) === wanted);
      if (existing === undefined) throw error;
      return existing;
    }
  }

  const actions: TagsActions = {
    loadManagementTags: () => withLoading(store, reloadManagement),
    loadPinnedTags: () => withLoading(store, reloadPinned),
    loadNoteTags: (noteId) => {
      currentNoteId = noteId;
      return withLoading(store, () => reloadNoteTags(noteId));
    },
    loadNoteTagsForNote: (noteId) => withLoading(store, () => reloadOne('note', noteId)),
    loadNoteTagsForNotes: (noteIds) => withLoading(store, () => reloadMany('note', noteIds)),
    showNoteTags,
    loadTagsForTask: (taskId) => withLoading(store, () => reloadOne('task', taskId)),
    loadTagsForTasks: (taskIds) => withLoading(store, () => reloadMany('task', taskIds)),
    loadTagsForDrawing: (drawingId) => withLoading(store, () => reloadOne('drawing', drawingId)),
    loadTagsForDrawings: (drawingIds) => withLoading(store, () => reloadMany('drawing', drawingIds)),
    createTag: (name) =>
      withLoading(store, async () => {
        const tag = await insertTag(adapter, deviceId, name);
        await reloadManagement();
        return tag;
      }),
    findOrCreateTag: (name) => withLoading(store, () => findOrCreate(name)),
    renameTag: (tagId, newName) =>
      withLoading(store, async () => {
        const result = await updateTagName(adapter, deviceId, tagId, newName);
        if (result.type === 'collision') {
          set({ pendingMerge: { sourceTagId: tagId, sourceName: newName, targetTag: result.targetTag } });
          return;
        }
        await refresh(PINNED_AND_CARDS);
      }),
    confirmMerge: () =>
      withLoading(store, async () => {
        const pending = store.state.pendingMerge;
        if (pending === null) return;
        await mergeTagInto(adapter, deviceId, pending.sourceTagId, pending.targetTag.id);
        set({ pendingMerge: null });
        await refresh(EVERYTHING);
      }),
    cancelMerge: () => set({ pendingMerge: null }),
    deleteTag: (tagId) =>
      withLoading(store, async () => {
        await tombstoneTag(adapter, deviceId, tagId);
        await refresh(EVERYTHING);
      }),
    getActiveEntityCountsForTag: (tagId) => countTagUsage(adapter, tagId),
    pinTag: (tagId) =>
      withLoading(store, async () => {
        await setTagPinned(adapter, deviceId, tagId, true);
        await refresh(PINNED_AND_CARDS);
      }),
    unpinTag: (tagId) =>
      withLoading(store, async () => {
        await setTagPinned(adapter, deviceId, tagId, false);
        await refresh(PINNED_AND_CARDS);
      }),
    reorderPinnedTag: (tagId, beforeId, afterId) =>
      withLoading(store, async () => {
        await moveTag(adapter, deviceId, tagId, beforeId, afterId);
        await refresh(PINNED_AND_CARDS);
      }),
    applyTagChanges: (kind, changes) => withLoading(store, () => applyTagChanges(kind, changes)),
    assignTagToNote: (noteId, tagId) => noteChange(noteId, tagId, true),
    removeTagFromNote: (noteId, tagId) => noteChange(noteId, tagId, false),
    assignTagToTask: (taskId, tagId) => change('task', taskId, tagId, true),
    removeTagFromTask: (taskId, tagId) => change('task', taskId, tagId, false),
    assignTagToDrawing: (drawingId, tagId) => change('drawing', drawingId, tagId, true),
    removeTagFromDrawing: (drawingId, tagId) => change('drawing', drawingId, tagId, false),
  };

  // The store lives as long as its page, and so does this subscription.
  onTagsChanged(adapter, () => {
    refresh(EVERYTHING).catch((err: unknown) => console.error('[tags] refresh after a tags change in another window failed', err));
  });

  return {
    ...actions,
    getState: store.getState,
    subscribe: store.subscribe,
  };
}
