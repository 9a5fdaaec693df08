import { useCallback, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { reportFailure } from '../../platform/notifications';
import type { ActionEntityKind } from '../../domain/selection';
import { NO_TAGS, useTagsStore, useTagsStoreApi, type Tag, type TagsState, type TagsStore } from '../../stores/tags-store';

export interface EntityTags {
  /** Every live tag, in the management order; null while loading. */
  readonly tags: readonly Tag[] | null;
  /** Ids of the tags the entity carries. */
  readonly linked: ReadonlySet<string>;
  readonly toggle: (tagId: string) => void;
  /** Finds the tag by name (any letter case) or creates it, then gives it to the entity. */
  readonly addByName: (name: string) => Promise<void>;
}

const TAGS_OF: Record<ActionEntityKind, (state: TagsState) => TagsState['noteTagsByNoteId']> = {
  note: (state) => state.noteTagsByNoteId,
  task: (state) => state.taskTagsByTaskId,
  drawing: (state) => state.drawingTagsByDrawingId,
};

function loadOne(store: TagsStore, kind: ActionEntityKind, id: string): Promise<void> {
  if (kind === 'note') return store.loadNoteTagsForNote(id);
  return kind === 'task' ? store.loadTagsForTask(id) : store.loadTagsForDrawing(id);
}

function write(store: TagsStore, kind: ActionEntityKind, id: string, tagId: string, assigned: boolean): Promise<void> {
  if (kind === 'note') return assigned ? store.assignTagToNote(id, tagId) : store.removeTagFromNote(id, tagId);
  if (kind === 'task') return assigned ? store.assignTagToTask(id, tagId) : store.removeTagFromTask(id, tagId);
  return assigned ? store.assignTagToDrawing(id, tagId) : store.removeTagFromDrawing(id, tagId);
}

/** The tags of one note, task or drawing, with adding and removing them, through the page's tags store. */
export function useEntityTags(kind: ActionEntityKind, entityId: string): EntityTags {
  const { t } = useTranslation();
  const store = useTagsStoreApi();
  const [loaded, setLoaded] = useState(false);
  const all = useTagsStore(useCallback((s: TagsState) => s.managementTags, []));
  const own = useTagsStore(useCallback((s: TagsState) => TAGS_OF[kind](s).get(entityId) ?? NO_TAGS[kind], [kind, entityId]));
  const linked = useMemo<ReadonlySet<string>>(() => new Set(own.map((tag) => tag.id)), [own]);

  useEffect(() => {
    Promise.all([store.loadManagementTags(), loadOne(store, kind, entityId)])
      .then(() => setLoaded(true))
      .catch((err: unknown) => console.error('[tags-color] failed to load tags for the popover', err));
  }, [store, kind, entityId]);

  const toggle = useCallback(
    (tagId: string) => {
      const assigned = !linked.has(tagId);
      write(store, kind, entityId, tagId, assigned).catch((err: unknown) =>
        assigned
          ? reportFailure(t, '[tags] assign failed', 'tags.assignFailedTitle', err)
          : reportFailure(t, '[tags] remove failed', 'tags.removeFailedTitle', err),
      );
    },
    [linked, store, kind, entityId, t],
  );

  const addByName = useCallback(
    async (name: string) => {
      let tag: Tag;
      try {
        tag = await store.findOrCreateTag(name);
      } catch (err) {
        reportFailure(t, '[tags] find-or-create failed', 'tags.createFailedTitle', err);
        return;
      }
      try {
        await write(store, kind, entityId, tag.id, true);
      } catch (err) {
        reportFailure(t, '[tags] assign failed', 'tags.assignFailedTitle', err);
      }
    },
    [store, kind, entityId, t],
  );

  return { tags: loaded ? all : null, linked, toggle, addByName };
}
