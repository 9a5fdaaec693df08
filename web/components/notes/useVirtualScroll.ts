import { useEffect, useLayoutEffect, useRef, type RefObject } from 'react';
import type { ListImperativeAPI } from 'react-window';
import { usePlatformAdapter } from '../../platform/adapter';
import { scrollProbe } from './scrollProbe';

/** Scroll offsets of a place's virtual lists while it is mounted, per view and view mode. */
export type ScrollMemory = Map<string, number>;

export interface VirtualScrollOptions {
  readonly listRef: RefObject<ListImperativeAPI | null>;
  /** "notes-grid" or "notes-list": the label of the scroll diagnostics. */
  readonly label: string;
  readonly memory: ScrollMemory;
  readonly memoryKey: string;
  /** Changes of this key (view, open notes, pinned flag) bring the active note's row into view. */
  readonly scrollKey: string;
  readonly activeRowIndex: () => number;
}

/**
 * Remembers the list's offset on every scroll and puts it back when a re-render finds the list at
 * offset 0 while a positive offset is remembered; keeps the active note in view when the view or
 * the open notes change.
 */
export function useVirtualScroll({ listRef, label, memory, memoryKey, scrollKey, activeRowIndex }: VirtualScrollOptions): void {
  const adapter = usePlatformAdapter();
  const lastElement = useRef<HTMLElement | null>(null);
  const started = useRef(performance.now());

  useLayoutEffect(() => {
    const element = listRef.current?.element ?? null;
    if (element === null) return;
    const probe = scrollProbe(adapter);
    probe.arm(label);
    const remembered = memory.get(memoryKey) ?? 0;
    const elChanged = lastElement.current !== element;
    lastElement.current = element;
    if (element.scrollTop === 0 && remembered > 0) {
      element.scrollTop = remembered;
      probe.restored(label, {
        restoredTo: remembered,
        elChanged,
        scrollHeight: element.scrollHeight,
        clientHeight: element.clientHeight,
        t: performance.now() - started.current,
      });
    }
  });

  useEffect(() => {
    const element = listRef.current?.element ?? null;
    if (element === null) return;
    const onScroll = () => memory.set(memoryKey, element.scrollTop);
    element.addEventListener('scroll', onScroll, { passive: true });
    return () => element.removeEventListener('scroll', onScroll);
  });

  const activeRef = useRef(activeRowIndex);
  activeRef.current = activeRowIndex;
  useEffect(() => {
    const index = activeRef.current();
    if (index >= 0) listRef.current?.scrollToRow({ index, align: 'auto' });
  }, [scrollKey, listRef]);
}
