// The splitter between the list and the zone in a row layout: sizes, bounds and steps.

const LIST_MIN_WIDTH_PX = 398;
const PANEL_MIN_TRACK_PX = 320;
const ZONE_GAP_PX = 12;

/** The widest zone: the rest of the workspace after the smallest list and the gap (at least 320). */
function maxZonePaneWidth(workspaceWidth: number): number {
  return Math.max(PANEL_MIN_TRACK_PX, workspaceWidth - LIST_MIN_WIDTH_PX - ZONE_GAP_PX);
}

/** The narrowest zone the user may drag to: one track for one group, 380 px for more. */
function minResizedZonePaneWidth(groupCount: number): number {
  return groupCount <= 1 ? PANEL_MIN_TRACK_PX : 380;
}

export interface ZoneWidthBounds {
  readonly min: number;
  readonly max: number;
}

export function zoneWidthBounds(workspaceWidth: number, groupCount: number): ZoneWidthBounds {
  return { min: minResizedZonePaneWidth(groupCount), max: maxZonePaneWidth(workspaceWidth) };
}

/** Clamps into the bounds; when they cross the largest wins. */
export function clampZoneWidth(width: number, { min, max }: ZoneWidthBounds): number {
  return Math.round(Math.min(max, Math.max(min, width)));
}

/** Moving the handle right (positive delta) widens the list and narrows the zone. */
export function zoneWidthAfterMove(startZoneWidth: number, delta: number, bounds: ZoneWidthBounds): number {
  return clampZoneWidth(startZoneWidth - delta, bounds);
}

/** The keyboard step of the splitter: 1 px, 10 px with Shift. */
export function splitterKeyStep(shift: boolean): number {
  return shift ? 10 : 1;
}

/**
 * What a finished drag stores: the new width when it changed, else the width stored before the
 * drag (which may be null, the automatic width).
 */
export function widthToStoreAfterDrag(startZoneWidth: number, endZoneWidth: number, storedBefore: number | null): number | null {
  return endZoneWidth === startZoneWidth ? storedBefore : endZoneWidth;
}
