import { useCallback, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getDeviceId } from '../../domain/device';
import { ENTITY_TAGS } from '../../domain/links/linkTables';
import { usePlatformAdapter } from '../../platform/adapter';
import { reportFailure } from '../../platform/notifications';
import {
  findTagNameCollision,
  insertTag,
  listLinkedTags,
  listTags,
  tagLinkChanges,
  writeEntityTagLinks,
  type Tag,
} from '../../feature/tags';

export interface EntityTags {
  /** Every live tag, in the management order; null while loading. */
  readonly tags: readonly Tag[] | null;
  /** Ids of the tags the entity carries. */
  readonly linked: ReadonlySet<string>;
  readonly toggle: (tagId: string) => void;
  /** Finds the tag by name (any letter case) or creates it, then gives it to the entity. */
  readonly addByName: (name: string) => Promise<void>;
}

/** The tags of one note, task or drawing, with adding and removing them. */
export function useEntityTags(entityId: string): EntityTags {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  const deviceId = useMemo(() => getDeviceId(adapter), [adapter]);
  const [tags, setTags] = useState<readonly Tag[] | null>(null);
  const [linked, setLinked] = useState<ReadonlySet<string>>(new Set());

  const load = useCallback(async () => {
    const [all, own] = await Promise.all([listTags(adapter), listLinkedTags(adapter, ENTITY_TAGS, entityId)]);
    setTags(all);
    setLinked(new Set(own.map((tag) => tag.id)));
  }, [adapter, entityId]);
  useEffect(() => {
    load().catch((err: unknown) => console.error('[tags-color] failed to load tags for the popover', err));
  }, [load]);

  const write = useCallback(
    async (tagId: string, assigned: boolean) => {
      await writeEntityTagLinks(adapter, deviceId, tagLinkChanges([entityId], tagId, assigned));
      setLinked((current) => {
        const next = new Set(current);
        if (assigned) next.add(tagId);
        else next.delete(tagId);
        return next;
      });
    },
    [adapter, deviceId, entityId],
  );

  const toggle = useCallback(
    (tagId: string) => {
      const assigned = !linked.has(tagId);
      write(tagId, assigned).catch((err: unknown) =>
        assigned
          ? reportFailure(t, '[tags] assign failed', 'tags.assignFailedTitle', err)
          : reportFailure(t, '[tags] remove failed', 'tags.removeFailedTitle', err),
      );
    },
    [linked, write, t],
  );

  const addByName = useCallback(
    async (name: string) => {
      let tag: Tag;
      try {
        tag = (await findTagNameCollision(adapter, name)) ?? (await insertTag(adapter, deviceId, name));
      } catch (err) {
        reportFailure(t, '[tags] find-or-create failed', 'tags.createFailedTitle', err);
        return;
      }
      try {
        await write(tag.id, true);
        await load();
      } catch (err) {
        reportFailure(t, '[tags] assign failed', 'tags.assignFailedTitle', err);
      }
    },
    [adapter, deviceId, write, load, t],
  );

  return { tags, linked, toggle, addByName };
}
