import { useEffect, useMemo, useRef } from 'react';
import type { DirtyDrawingsState } from '../../domain/drawing-close';
import { nextLruOrder, selectEvictedPanels, tabKey } from '../../domain/workspace';
import { useDirtyDrawingsStore } from '../../stores/dirty-drawings';
import type { PanelDescriptor } from './panelDescriptors';

const selectDirtyIds = (state: DirtyDrawingsState) => state.dirtyIds;

/**
 * Keeps the least-recently-used order of the panels and answers the identities to unmount so that
 * no more than `maxMounted` stay mounted. The active group's visible panel and every drawing with
 * unsaved changes stay. A note panel that becomes evicted has its pending edit written first.
 */
export function usePanelEviction(
  descriptors: readonly PanelDescriptor[],
  activeVisible: string | null,
  maxMounted: number,
  flushNote: (noteId: string) => void,
): ReadonlySet<string> {
  const dirtyDrawings = useDirtyDrawingsStore(selectDirtyIds);
  const lru = useRef<readonly string[]>([]);
  const evicted = useMemo(() => {
    lru.current = nextLruOrder(lru.current, descriptors, activeVisible);
    const dirtyKeys = new Set([...dirtyDrawings].map((id) => tabKey({ kind: 'drawing', id })));
    return selectEvictedPanels({
      descriptors,
      lruOrder: lru.current,
      maxMounted,
      activeVisibleIdentity: activeVisible,
      isProtected: (identity) => dirtyKeys.has(identity),
    });
  }, [descriptors, activeVisible, maxMounted, dirtyDrawings]);

  const previous = useRef<ReadonlySet<string>>(new Set());
  useEffect(() => {
    for (const identity of evicted) {
      if (previous.current.has(identity)) continue;
      const descriptor = descriptors.find((d) => d.identity === identity);
      if (descriptor?.kind === 'note') flushNote(descriptor.entityId);
    }
    previous.current = evicted;
  }, [evicted, descriptors, flushNote]);
  return evicted;
}
