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
 * offset 0 while a positive offset is remembered, unless a scroll took it there; keeps the active
 * note in view when the view or the open notes change.
 */
export function useVirtualScroll({ listRef, label, memory, memoryKey, scrollKey, activeRowIndex }: VirtualScrollOptions): void {
  const adapter = usePlatformAdapter();
  const lastElement = useRef<HTMLElement | null>(null);
  const started = useRef(performance.now());
  // An offset being put back while the list is still shorter than it (its first screen only):
  // tried again on each render until it is reached or the user scrolls.
  const pending = useRef<{ key: string; offset: number } | null>(null);
  const restoreFrame = useRef<number | null>(null);

  useLayoutEffect(() => {
    if (restoreFrame.current !== null) cancelAnimationFrame(restoreFrame.current);
    restoreFrame.current = null;
    const element = listRef.current?.element ?? null;
    if (element === null) return;
    const probe = scrollProbe(adapter);
    probe.arm(label);
    const elChanged = lastElement.current !== element;
    lastElement.current = element;
    const target = pending.current;
    if (target !== null && target.key === memoryKey && element.scrollTop < target.offset) {
      element.scrollTop = target.offset;
      if (element.scrollTop >= target.offset - 1) pending.current = null;
      return;
    }
    pending.current = null;
    if (element.scrollTop !== 0 || !((memory.get(memoryKey) ?? 0) > 0)) return;
    // At 0 with an offset remembered: the list came back (a new list, or one shown again), or it was
    // just scrolled to its top and its scroll event is still to come. That event comes at the start
    // of the next frame, before the frame's animation callbacks: the offset is put back there (still
    // before the frame is drawn), only if the list stayed at 0 and no scroll told the memory otherwise.
    restoreFrame.current = requestAnimationFrame(() => {
      restoreFrame.current = null;
      const remembered = memory.get(memoryKey) ?? 0;
      if (!element.isConnected || element.scrollTop !== 0 || !(remembered > 0)) return;
      element.scrollTop = remembered;
      if (element.scrollTop < remembered - 1) pending.current = { key: memoryKey, offset: remembered };
      probe.restored(label, {
        restoredTo: remembered,
        elChanged,
        scrollHeight: element.scrollHeight,
        clientHeight: element.clientHeight,
        t: performance.now() - started.current,
      });
    });
  });

  useEffect(
    () => () => {
      if (restoreFrame.current !== null) cancelAnimationFrame(restoreFrame.current);
    },
    [],
  );

  useEffect(() => {
    const element = listRef.current?.element ?? null;
    if (element === null) return;
    const onScroll = () => {
      if (pending.current === null) memory.set(memoryKey, element.scrollTop);
    };
    const userScrolls = () => {
      pending.current = null;
    };
    element.addEventListener('scroll', onScroll, { passive: true });
    for (const type of ['wheel', 'pointerdown', 'keydown', 'touchstart'] as const)
      element.addEventListener(type, userScrolls, { passive: true });
    return () => {
      element.removeEventListener('scroll', onScroll);
      for (const type of ['wheel', 'pointerdown', 'keydown', 'touchstart'] as const) element.removeEventListener(type, userScrolls);
    };
  });

  const activeRef = useRef(activeRowIndex);
  activeRef.current = activeRowIndex;
  useEffect(() => {
    const index = activeRef.current();
    if (index >= 0) listRef.current?.scrollToRow({ index, align: 'auto' });
  }, [scrollKey, listRef]);
}
