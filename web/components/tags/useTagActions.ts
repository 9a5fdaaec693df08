// The tags page's actions with their failure notifications. A failed action leaves the lists as
// stored (the store re-reads nothing it did not write) and never ends as an unhandled rejection.

import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { reportFailure } from '../../platform/notifications';
import { useTagsStoreApi, type Tag, type TagsStore, type TagUsageCounts } from '../../stores/tags-store';

export interface TagActions {
  create(name: string): void;
  togglePin(tag: Tag): void;
  rename(tag: Tag, name: string): void;
  confirmMerge(): void;
  reorder(id: string, beforeId: string | null, afterId: string | null): void;
  remove(tag: Tag): void;
  /** The usage counts before the delete question; null when they could not be read. */
  countUsage(tag: Tag): Promise<TagUsageCounts | null>;
}

export function useTagActions(): TagActions {
  const { t } = useTranslation();
  const store = useTagsStoreApi();
  return useMemo(() => tagActions(store, (key) => t(key)), [store, t]);
}

/** The actions over a tags store, their failures shown with titles in the page's language. */
export function tagActions(store: TagsStore, t: (key: string) => string): TagActions {
  const report = (prefix: string, titleKey: string) => (err: unknown) => {
    reportFailure(t, prefix, titleKey, err);
  };
  // The stored lists are read again after a failure, so what shows is what is stored.
  const reread = () => {
    Promise.all([store.loadManagementTags(), store.loadPinnedTags()]).catch((err: unknown) =>
      console.error('[tags] failed to reload the tags after a failure', err),
    );
  };
  return {
    create: (name) => void store.createTag(name).catch(report('[tags] find-or-create failed', 'tags.createFailedTitle')),
    togglePin: (tag) =>
      void (tag.isPinned ? store.unpinTag(tag.id) : store.pinTag(tag.id)).catch(report('[tags] pin toggle failed', 'tags.pinFailedTitle')),
    rename: (tag, name) =>
      void store.renameTag(tag.id, name).catch((err: unknown) => {
        report('[tags] rename failed', 'tags.renameFailedTitle')(err);
        reread();
      }),
    confirmMerge: () =>
      void store.confirmMerge().catch((err: unknown) => {
        // The question stays answered: the user sees the failure and both tags as stored.
        store.cancelMerge();
        report('[tags] merge failed', 'tags.mergeFailedTitle')(err);
        reread();
      }),
    reorder: (id, beforeId, afterId) =>
      void store.reorderPinnedTag(id, beforeId, afterId).catch((err: unknown) => {
        report('[tags] reorder failed', 'tags.reorderFailedTitle')(err);
        reread();
      }),
    remove: (tag) => void store.deleteTag(tag.id).catch(report('[tags] delete failed', 'tags.deleteFailedTitle')),
    countUsage: (tag) =>
      store.getActiveEntityCountsForTag(tag.id).catch((err: unknown) => {
        report('[tags] failed to count tag usage before the delete confirm', 'tags.deleteCountFailedTitle')(err);
        return null;
      }),
  };
}
