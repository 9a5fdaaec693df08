import { useEffect, useRef, type RefObject } from 'react';
import { nextSnapPoint, zoneSnapPoints, type ZoneLayout } from '../../domain/workspace';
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
 * In scroll mode: a panel something was just opened in scrolls to the viewport's start; after
 * other layout changes the active panel is brought in by one snap step toward it.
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
    if (span.start >= -0.5 && span.end <= viewportSize + 0.5) return;
    const offset = row ? grid.scrollLeft : grid.scrollTop;
    if (newSignal) {
      grid.scrollTo({ [row ? 'left' : 'top']: offset + span.start, behavior: 'smooth' });
      return;
    }
    const points = zoneSnapPoints({ viewportSize, tracks: layout.panels.map((p) => p.track), trailingSpacerPx: trailingSpacer });
    const next = nextSnapPoint(points, offset, span.start < 0 ? -1 : 1);
    if (next !== null) grid.scrollTo({ [row ? 'left' : 'top']: next, behavior: 'smooth' });
  }, [gridRef, layout, activeGroupId, lastOpenSignal, lastTabActivation, listShown, trailingSpacer]);
}
