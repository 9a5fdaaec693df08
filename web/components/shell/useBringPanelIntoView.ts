import { useEffect, useRef, type RefObject } from 'react';
import { nextSnapPoint, restingOffset, zonePanelStarts, zoneSnapPoints, type ZoneLayout } from '../../domain/workspace';
import type { GroupSignal } from '../../stores/notes-store';

export interface BringIntoViewInput {
  readonly gridRef: RefObject<HTMLElement | null>;
  readonly layout: ZoneLayout;
  readonly activeGroupId: string | null;
  readonly lastOpenSignal: GroupSignal | null;
  readonly lastTabActivation: GroupSignal | null;
  /** The narrow layout shows the list: the zone is hidden, nothing scrolls. */
  readonly listShown: boolean;
  readonly trailingSpacer: number;
}

/** The part of the panel's rectangle along the axis, relative to the grid's viewport start. */
function panelSpan(grid: HTMLElement, groupId: string, row: boolean): { start: number; end: number } | null {
  const cells = grid.querySelectorAll<HTMLElement>(
    `[data-group-id="${CSS.escape(groupId)}"][data-panel-visible], [data-strip-group="${CSS.escape(groupId)}"]`,
  );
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

/**
 * In scroll mode: a panel something was just opened in scrolls to the viewport's start (or, when
 * the scroll does not reach that far, to where the zone rests for it: `restingOffset`); after
 * other layout changes the active panel is brought in by one snap step toward it (never past where
 * the zone rests for it), unless the zone rests for it already, and a zone left between two
 * panels' starts with the panel in view comes to rest for it. Those moves after a layout change
 * are instant: the engine takes a smooth scroll begun while the layout still settles over, and
 * snaps back to the panel it snapped to before (the one a scroll made for the old layout aimed at).
 */
export function useBringPanelIntoView({
  gridRef,
  layout,
  activeGroupId,
  lastOpenSignal,
  lastTabActivation,
  listShown,
  trailingSpacer,
}: BringIntoViewInput) {
  const seen = useRef({ open: lastOpenSignal?.seq ?? null, activation: lastTabActivation?.seq ?? null });
  useEffect(() => {
    const openSeq = lastOpenSignal?.seq ?? null;
    const activationSeq = lastTabActivation?.seq ?? null;
    const newSignal = openSeq !== seen.current.open;
    const activationChanged = activationSeq !== seen.current.activation;
    seen.current = { open: openSeq, activation: activationSeq };
    const grid = gridRef.current;
    if (!layout.zoneInScroll || grid === null || activationChanged || listShown) return;
    const target = newSignal && lastOpenSignal !== null ? lastOpenSignal.groupId : activeGroupId;
    if (target === null) return;
    const row = layout.orientation === 'row';
    const span = panelSpan(grid, target, row);
    if (span === null) return;
    const viewportSize = row ? grid.clientWidth : grid.clientHeight;
    const offset = row ? grid.scrollLeft : grid.scrollTop;
    const zone = { viewportSize, tracks: layout.panels.map((p) => p.track), trailingSpacerPx: trailingSpacer };
    const resting = restingOffset(
      zone,
      layout.panels.findIndex((p) => p.groupId === target),
    );
    if (resting !== null && Math.abs(offset - resting) <= 1) return;
    if (span.start >= -0.5 && span.end <= viewportSize + 0.5) {
      // In view, but the layout changed under a scroll made for another one (the sidebar folding
      // just after a panel opened, say): the zone may be left between two panels' starts.
      if (newSignal || resting === null || zonePanelStarts(zone.tracks).some((start) => Math.abs(start - offset) <= 1)) return;
      grid.scrollTo({ [row ? 'left' : 'top']: resting, behavior: 'instant' });
      return;
    }
    if (newSignal) {
      const start = offset + span.start;
      grid.scrollTo({ [row ? 'left' : 'top']: resting !== null && resting < start - 0.5 ? resting : start, behavior: 'smooth' });
      return;
    }
    const direction = span.start < 0 ? -1 : 1;
    const next = nextSnapPoint(zoneSnapPoints(zone), offset, direction);
    // Never past where the zone rests for the panel (the scroll's end may lie beyond it).
    const step = next !== null && resting !== null && (next - resting) * direction > 0 ? resting : next;
    if (step !== null) grid.scrollTo({ [row ? 'left' : 'top']: step, behavior: 'instant' });
  }, [gridRef, layout, activeGroupId, lastOpenSignal, lastTabActivation, listShown, trailingSpacer]);
}
