import { useEffect, useRef, type RefObject } from 'react';
import { nextSnapPoint, zoneSnapPoints, type ZoneLayout } from '../../domain/workspace';
import { touchTrackerState } from '../../feature/desktop';

/** Wheel events within this long of each other reuse the route of the first. */
const ROUTE_REUSE_MS = 200;
/** A programmatic step blocks further steps until its scroll ends, or this long. */
const STEP_BLOCK_MS = 220;
/** Wheel events during a touch, or this long after it, come from a touch screen. */
const TOUCH_WHEEL_MS = 250;

export type WheelRoute = 'note' | 'zone';

export interface WheelRouteInput {
  readonly shift: boolean;
  /** The group under the pointer, the group of the focused editor or drawing, and the active group. */
  readonly pointerGroup: string | null;
  readonly focusedGroup: string | null;
  readonly activeGroup: string | null;
  /** The visible scroller of that group can scroll. */
  readonly groupScrollerCanScroll: boolean;
}

/** Shift scrolls the zone; over the focused, active panel whose content can scroll, the wheel scrolls the note. */
export function wheelRoute({ shift, pointerGroup, focusedGroup, activeGroup, groupScrollerCanScroll }: WheelRouteInput): WheelRoute {
  if (shift) return 'zone';
  if (pointerGroup !== null && pointerGroup === focusedGroup && pointerGroup === activeGroup && groupScrollerCanScroll) return 'note';
  return 'zone';
}

const SCROLLER_SELECTOR = '.cm-scroller, [data-drawing-scroller], [data-links-view]';

function groupOf(element: Element | null): string | null {
  return element?.closest<HTMLElement>('[data-panel-cell][data-group-id]')?.dataset['groupId'] ?? null;
}

function visibleScroller(grid: HTMLElement, groupId: string): HTMLElement | null {
  const cell = grid.querySelector<HTMLElement>(`[data-group-id="${CSS.escape(groupId)}"][data-panel-visible]`);
  if (cell === null) return null;
  for (const scroller of cell.querySelectorAll<HTMLElement>(SCROLLER_SELECTOR)) {
    if (scroller.offsetParent !== null) return scroller;
  }
  return null;
}

/**
 * While the zone scrolls (its panels do not fit), one wheel tick steps one panel along the zone,
 * except over the focused, active panel whose note can scroll, where the wheel scrolls the note.
 * Wheel input from a touch screen keeps its native scrolling.
 */
export function useZoneWheel(paneRef: RefObject<HTMLElement | null>, gridRef: RefObject<HTMLElement | null>, layout: ZoneLayout, activeGroupId: string | null, trailingSpacer: number): void {
  const state = useRef({ route: 'zone' as WheelRoute, lastAt: 0, blockedUntil: 0 });
  const live = useRef({ layout, activeGroupId, trailingSpacer });
  live.current = { layout, activeGroupId, trailingSpacer };

  useEffect(() => {
    const pane = paneRef.current;
    if (pane === null || !layout.zoneInScroll) return;
    const onScrollEnd = () => {
      state.current.blockedUntil = 0;
    };
    const onWheel = (event: WheelEvent) => {
      if (event.deltaX === 0 && event.deltaY === 0) return;
      const now = Date.now();
      const touch = touchTrackerState();
      if (touch.activeTouches > 0 || (touch.lastTouchEndAt !== null && now - touch.lastTouchEndAt <= TOUCH_WHEEL_MS)) return;
      const grid = gridRef.current;
      if (grid === null) return;
      const { layout: current, activeGroupId: active, trailingSpacer: spacer } = live.current;
      const s = state.current;
      if (now - s.lastAt > ROUTE_REUSE_MS) {
        const target = event.target instanceof Element ? event.target : null;
        const pointerGroup = groupOf(target);
        const focusedGroup = groupOf(document.activeElement?.closest('.cm-editor, [data-drawing-panel]') ?? null);
        const scroller = pointerGroup === null ? null : visibleScroller(grid, pointerGroup);
        s.route = wheelRoute({
          shift: event.shiftKey,
          pointerGroup,
          focusedGroup,
          activeGroup: active,
          groupScrollerCanScroll: scroller !== null && scroller.scrollHeight > scroller.clientHeight,
        });
      }
      s.lastAt = now;
      if (s.route === 'note') {
        const target = event.target instanceof Element ? event.target.closest<HTMLElement>(SCROLLER_SELECTOR) : null;
        if (target !== null) return;
        const scroller = active === null ? null : visibleScroller(grid, active);
        event.preventDefault();
        scroller?.scrollBy({ top: event.deltaY });
        return;
      }
      event.preventDefault();
      if (now < s.blockedUntil) return;
      const row = current.orientation === 'row';
      const delta = event.deltaY !== 0 ? event.deltaY : event.deltaX;
      const direction = delta < 0 ? -1 : 1;
      const points = zoneSnapPoints({
        viewportSize: row ? grid.clientWidth : grid.clientHeight,
        tracks: current.panels.map((p) => p.track),
        trailingSpacerPx: spacer,
      });
      const next = nextSnapPoint(points, row ? grid.scrollLeft : grid.scrollTop, direction);
      if (next === null) return;
      s.blockedUntil = now + STEP_BLOCK_MS;
      grid.scrollTo({ [row ? 'left' : 'top']: next, behavior: 'smooth' });
    };
    pane.addEventListener('wheel', onWheel, { passive: false });
    gridRef.current?.addEventListener('scrollend', onScrollEnd);
    const grid = gridRef.current;
    return () => {
      pane.removeEventListener('wheel', onWheel);
      grid?.removeEventListener('scrollend', onScrollEnd);
    };
  }, [paneRef, gridRef, layout.zoneInScroll]);
}
