import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';
import type { ZoneOrientation } from '../../domain/workspace';
import { useNotesStoreApi } from '../../stores/notes-store';
import { activatesGroup, filledDots, type AxisSpan, type DotClick } from './scrollDotsRules';
import { useFingerPointer } from './useFingerPointer';
import './scrollDots.css';

export interface ScrollDotsProps {
  /** The zone grid, which scrolls in scroll mode. */
  readonly zoneGridRef: RefObject<HTMLElement | null>;
  /** The zone pane: the mouse over it shows the dots. */
  readonly paneRef: RefObject<HTMLElement | null>;
  /** The groups in layout order. */
  readonly groupIds: readonly string[];
  readonly activeIndex: number;
  readonly orientation: ZoneOrientation;
  readonly zoneInScroll: boolean;
}

/** The dots stay this long after the last scroll frame. */
const SHOW_AFTER_SCROLL_MS = 800;
/** And this long after the mouse leaves the zone. */
const SHOW_AFTER_LEAVE_MS = 200;

function groupCells(grid: HTMLElement, groupId: string): HTMLElement[] {
  const id = CSS.escape(groupId);
  return [...grid.querySelectorAll<HTMLElement>(`[data-group-id="${id}"][data-panel-visible], [data-strip-group="${id}"]`)];
}

/** The group's cells along the axis, relative to the grid's viewport start. */
function spanOf(grid: HTMLElement, groupId: string, row: boolean): AxisSpan | null {
  const cells = groupCells(grid, groupId);
  if (cells.length === 0) return null;
  const viewport = grid.getBoundingClientRect();
  let start = Number.POSITIVE_INFINITY;
  let end = Number.NEGATIVE_INFINITY;
  for (const cell of cells) {
    const rect = cell.getBoundingClientRect();
    start = Math.min(start, row ? rect.left - viewport.left : rect.top - viewport.top);
    end = Math.max(end, row ? rect.right - viewport.left : rect.bottom - viewport.top);
  }
  return { start, end };
}

const sameFlags = (a: readonly boolean[], b: readonly boolean[]) => a.length === b.length && a.every((v, i) => v === b[i]);

/**
 * One dot per panel while the zone scrolls: filled for the panels in view, marked for the active
 * one. They show while the zone scrolls or the mouse is over it; a click scrolls to the panel, a
 * second quick click also makes it active.
 */
export function ScrollDots({ zoneGridRef, paneRef, groupIds, activeIndex, orientation, zoneInScroll }: ScrollDotsProps) {
  const store = useNotesStoreApi();
  const coarse = useFingerPointer();
  const enabled = zoneInScroll && groupIds.length > 1;
  const row = orientation === 'row';
  const [filled, setFilled] = useState<boolean[]>([]);
  const [scrolling, setScrolling] = useState(false);
  const [hovering, setHovering] = useState(false);
  const lastClick = useRef<DotClick | null>(null);

  const measure = useCallback(() => {
    const grid = zoneGridRef.current;
    if (grid === null) return;
    const next = filledDots(
      groupIds.map((id) => spanOf(grid, id, row)),
      row ? grid.clientWidth : grid.clientHeight,
    );
    setFilled((previous) => (sameFlags(previous, next) ? previous : next));
  }, [zoneGridRef, groupIds, row]);

  useEffect(() => {
    const grid = zoneGridRef.current;
    if (!enabled || grid === null) return;
    measure();
    let frame: number | null = null;
    let hideTimer: ReturnType<typeof setTimeout> | null = null;
    const onScroll = () => {
      setScrolling(true);
      if (frame === null)
        frame = requestAnimationFrame(() => {
          frame = null;
          measure();
        });
      if (hideTimer !== null) clearTimeout(hideTimer);
      hideTimer = setTimeout(() => setScrolling(false), SHOW_AFTER_SCROLL_MS);
    };
    const observer = new ResizeObserver(() => measure());
    observer.observe(grid);
    for (const child of grid.children) observer.observe(child);
    grid.addEventListener('scroll', onScroll, { passive: true });
    return () => {
      observer.disconnect();
      grid.removeEventListener('scroll', onScroll);
      if (frame !== null) cancelAnimationFrame(frame);
      if (hideTimer !== null) clearTimeout(hideTimer);
      setScrolling(false);
    };
  }, [enabled, zoneGridRef, measure]);

  useEffect(() => {
    const pane = paneRef.current;
    if (!enabled || pane === null) return;
    let leaveTimer: ReturnType<typeof setTimeout> | null = null;
    const onMove = (event: PointerEvent) => {
      if (event.pointerType !== 'mouse') return;
      if (leaveTimer !== null) clearTimeout(leaveTimer);
      leaveTimer = null;
      setHovering(true);
    };
    const onLeave = () => {
      if (leaveTimer !== null) clearTimeout(leaveTimer);
      leaveTimer = setTimeout(() => setHovering(false), SHOW_AFTER_LEAVE_MS);
    };
    pane.addEventListener('pointermove', onMove);
    pane.addEventListener('pointerleave', onLeave);
    return () => {
      pane.removeEventListener('pointermove', onMove);
      pane.removeEventListener('pointerleave', onLeave);
      if (leaveTimer !== null) clearTimeout(leaveTimer);
      setHovering(false);
    };
  }, [enabled, paneRef]);

  if (!enabled) return null;

  const onDot = (index: number) => {
    const grid = zoneGridRef.current;
    const groupId = groupIds[index];
    if (grid === null || groupId === undefined) return;
    const span = spanOf(grid, groupId, row);
    if (span !== null) {
      const offset = row ? grid.scrollLeft : grid.scrollTop;
      grid.scrollTo({ [row ? 'left' : 'top']: offset + span.start, behavior: 'smooth' });
    }
    const click = { index, at: performance.now() };
    if (activatesGroup(lastClick.current, click)) {
      lastClick.current = null;
      store.setActiveGroup(groupId).catch((err: unknown) => console.error('[tabs] failed to activate the panel', err));
    } else {
      lastClick.current = click;
    }
  };

  return (
    <div
      className="scrollDots"
      aria-hidden="true"
      data-scroll-dots={orientation}
      data-shown={scrolling || hovering || undefined}
      data-coarse={coarse || undefined}
    >
      {groupIds.map((groupId, index) => (
        <button
          key={groupId}
          type="button"
          tabIndex={-1}
          className="scrollDot"
          data-scroll-dot={groupId}
          data-filled={filled[index] || undefined}
          data-active={index === activeIndex || undefined}
          onClick={() => onDot(index)}
        >
          <span className="scrollDotPill" />
        </button>
      ))}
    </div>
  );
}
