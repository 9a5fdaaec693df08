import { useEffect, useRef, type RefObject } from 'react';
import { nearestSnapPoint, nextSnapPoint, zoneSnapPoints, type ZoneLayout } from '../../domain/workspace';
import { touchTrackerState } from '../../feature/desktop';
import { touchDiag } from '../menus/touchDiag';
import { classifyTouchTail, withSample, type TouchTrack } from './zoneTouchWheel';

/** Wheel events within this long of each other reuse the route of the first. */
const ROUTE_REUSE_MS = 200;
/** A programmatic step blocks further steps until its scroll ends, or this long. */
const STEP_BLOCK_MS = 220;
/** Wheel events during a touch, or this long after it, come from a touch screen. */
const TOUCH_WHEEL_MS = 250;

type WheelRoute = 'note' | 'zone';

interface WheelRouteInput {
  readonly shift: boolean;
  /** The group under the pointer, the group of the focused editor or drawing, and the active group. */
  readonly pointerGroup: string | null;
  readonly focusedGroup: string | null;
  readonly activeGroup: string | null;
  /** The visible scroller of that group can scroll. */
  readonly groupScrollerCanScroll: boolean;
}

/** Shift scrolls the zone; over the focused, active panel whose content can scroll, the wheel scrolls the note. */
function wheelRoute({ shift, pointerGroup, focusedGroup, activeGroup, groupScrollerCanScroll }: WheelRouteInput): WheelRoute {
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

interface Latch {
  readonly scroller: HTMLElement;
  readonly canScroll: boolean;
}

/**
 * While the zone scrolls (its panels do not fit), one wheel tick steps one panel along the zone,
 * except over the focused, active panel whose note can scroll, where the wheel scrolls the note.
 * Wheel events of a touch screen scroll natively while the finger is down; after it lifts, a fast
 * fling steps one panel and a slow one settles on the nearest.
 */
export function useZoneWheel(
  paneRef: RefObject<HTMLElement | null>,
  gridRef: RefObject<HTMLElement | null>,
  layout: ZoneLayout,
  activeGroupId: string | null,
  trailingSpacer: number,
): void {
  const state = useRef({ route: 'zone' as WheelRoute, lastAt: 0, blockedUntil: 0 });
  const touch = useRef<{ track: TouchTrack | null; latch: Latch | null; lastWheelAt: number }>({
    track: null,
    latch: null,
    lastWheelAt: 0,
  });
  const live = useRef({ layout, activeGroupId, trailingSpacer });
  live.current = { layout, activeGroupId, trailingSpacer };

  useEffect(() => {
    const pane = paneRef.current;
    if (pane === null || !layout.zoneInScroll) return;
    const row = () => live.current.layout.orientation === 'row';
    const offsetOf = (grid: HTMLElement) => (row() ? grid.scrollLeft : grid.scrollTop);
    const snapPoints = (grid: HTMLElement) =>
      zoneSnapPoints({
        viewportSize: row() ? grid.clientWidth : grid.clientHeight,
        tracks: live.current.layout.panels.map((p) => p.track),
        trailingSpacerPx: live.current.trailingSpacer,
      });
    const scrollZoneTo = (grid: HTMLElement, offset: number) => grid.scrollTo({ [row() ? 'left' : 'top']: offset, behavior: 'smooth' });

    const onTouchStart = (event: TouchEvent) => {
      const grid = gridRef.current;
      if (grid === null) return;
      const scroller = event.target instanceof Element ? event.target.closest<HTMLElement>(SCROLLER_SELECTOR) : null;
      touch.current.latch = scroller === null ? null : { scroller, canScroll: scroller.scrollHeight > scroller.clientHeight };
      touch.current.track = {
        startedAt: Date.now(),
        zoneOffsetAtStart: offsetOf(grid),
        innerOffsetAtStart: scroller?.scrollTop ?? null,
        samples: [],
        stepped: false,
      };
    };

    /** The wheel events of a touch screen: answers true when it handled the event. */
    const onTouchWheel = (event: WheelEvent, grid: HTMLElement, now: number): boolean => {
      const tracker = touchTrackerState();
      const fingerDown = tracker.activeTouches > 0;
      const lifted = tracker.lastTouchEndAt !== null && now - tracker.lastTouchEndAt <= TOUCH_WHEEL_MS;
      if (!fingerDown && !lifted) return false;
      const t = touch.current;
      const along = row() ? event.deltaX : event.deltaY;
      const across = row() ? event.deltaY : event.deltaX;
      const dt = Math.max(1, now - t.lastWheelAt);
      t.lastWheelAt = now;
      const target = event.target instanceof Node ? event.target : null;
      const outsideLatch = !row() && t.latch !== null && t.latch.canScroll && (target === null || !t.latch.scroller.contains(target));
      if (fingerDown) {
        if (t.track !== null) t.track = withSample(t.track, { along, across });
        if (outsideLatch && t.latch !== null) {
          event.preventDefault();
          t.latch.scroller.scrollBy({ top: along });
        }
        return true;
      }
      const points = snapPoints(grid);
      const verdict = classifyTouchTail({
        track: t.track,
        orientation: row() ? 'row' : 'column',
        zoneOffset: offsetOf(grid),
        innerOffset: t.latch?.scroller.scrollTop ?? null,
        lastSnapPoint: points[points.length - 1] ?? 0,
        tailSpeed: (along / dt) * 1000,
      });
      touchDiag((summary) => `zone-wheel verdict=${verdict.kind}:${'reason' in verdict ? verdict.reason : verdict.direction} ${summary}`);
      if (verdict.kind === 'native' && !outsideLatch) return true;
      event.preventDefault();
      if (t.track === null || verdict.kind === 'native') return true;
      if (verdict.kind === 'swallow' && (verdict.reason === 'stepped' || verdict.reason === 'edge')) return true;
      t.track = { ...t.track, stepped: true };
      if (verdict.kind === 'fling') {
        const next = nextSnapPoint(points, offsetOf(grid), verdict.direction);
        if (next !== null) scrollZoneTo(grid, next);
      } else {
        const nearest = nearestSnapPoint(points, offsetOf(grid));
        if (nearest !== null && Math.abs(nearest - offsetOf(grid)) >= 1) scrollZoneTo(grid, nearest);
      }
      return true;
    };

    const onScrollEnd = () => {
      state.current.blockedUntil = 0;
    };
    const onWheel = (event: WheelEvent) => {
      if (event.deltaX === 0 && event.deltaY === 0) return;
      const now = Date.now();
      const grid = gridRef.current;
      if (grid === null) return;
      if (onTouchWheel(event, grid, now)) return;
      const { activeGroupId: active } = live.current;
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
      const delta = event.deltaY !== 0 ? event.deltaY : event.deltaX;
      const next = nextSnapPoint(snapPoints(grid), offsetOf(grid), delta < 0 ? -1 : 1);
      if (next === null) return;
      s.blockedUntil = now + STEP_BLOCK_MS;
      scrollZoneTo(grid, next);
    };
    const grid = gridRef.current;
    pane.addEventListener('wheel', onWheel, { passive: false });
    pane.addEventListener('touchstart', onTouchStart, { capture: true, passive: true });
    grid?.addEventListener('scrollend', onScrollEnd);
    return () => {
      pane.removeEventListener('wheel', onWheel);
      pane.removeEventListener('touchstart', onTouchStart, { capture: true });
      grid?.removeEventListener('scrollend', onScrollEnd);
    };
  }, [paneRef, gridRef, layout.zoneInScroll]);
}
