import { useEffect, useMemo, useRef } from 'react';
import { selectEvictedPanels } from '../../domain/workspace';
import { nextLruOrder, type PanelDescriptor } from './panelDescriptors';

/**
 * Keeps the least-recently-used order of the panels and answers the identities to unmount so that
 * no more than `maxMounted` stay mounted (the active group's visible panel never goes). A note
 * panel that becomes evicted has its pending edit written first.
 */
export function usePanelEviction(
  descriptors: readonly PanelDescriptor[],
  activeVisible: string | null,
  maxMounted: number,
  flushNote: (noteId: string) => void,
): ReadonlySet<string> {
  const lru = useRef<string[]>([]);
  const evicted = useMemo(() => {
    lru.current = nextLruOrder(lru.current, descriptors, activeVisible);
    return selectEvictedPanels({
      descriptors,
      lruOrder: lru.current,
      maxMounted,
      activeVisibleIdentity: activeVisible,
      // A drawing with unsaved changes is protected; drawings have no panel of their own yet.
      isProtected: () => false,
    });
  }, [descriptors, activeVisible, maxMounted]);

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
