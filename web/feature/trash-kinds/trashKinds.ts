// The trashed tasks and drawings as the trash place counts and empties them, for as long as the
// tasks and drawings stores do not offer their own: straight over the purge of the data layer.
// Drawings are purged with their files in the drawings folder.

import { countTrash, purgeShownTrash, purgeTrash, type DrawingsDirResolver } from '../../domain/purge';
import type { WriteProgress } from '../../domain/db/writeProgress';
import type { PlatformAdapter } from '../../platform/adapter';
import { path as hostPath } from '../../platform/host';
import { isDesktopRuntime } from '../../platform/runtime';

export type OtherTrashKind = 'task' | 'drawing';

/** What the trash place needs of one kind besides notes. */
export interface TrashKindSource {
  count(): Promise<number>;
  /**
   * Purges every trashed item of the kind, or only the given ones; answers how many went. A source
   * that reads its lists again after the purge says through `progress` when the purge has committed.
   */
  empty(ids?: readonly string[], progress?: WriteProgress): Promise<number>;
}

/** The drawings folder of this machine, or null in the browser development mode. */
const defaultDrawingsDir: DrawingsDirResolver = () => (isDesktopRuntime() ? hostPath.resolveDirectory('AppLocalData', 'drawings') : null);

export function purgeTrashSource(
  adapter: PlatformAdapter,
  kind: OtherTrashKind,
  drawingsDir: DrawingsDirResolver = defaultDrawingsDir,
): TrashKindSource {
  const options = kind === 'drawing' ? { drawingsDir } : {};
  return {
    count: () => countTrash(adapter, { kind }),
    empty: async (ids) => {
      const purged = ids === undefined ? await purgeTrash(adapter, { kind }, options) : await purgeShownTrash(adapter, ids, options);
      return purged.length;
    },
  };
}
