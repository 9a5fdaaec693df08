// When the main window counts as narrow and when the sidebar shrinks to its icon rail.

import type { ZoneLayout } from '../../domain/workspace';

const NARROW_WINDOW_PX = 840;
const SIDEBAR_FULL_WIDTH_PX = 255;
const SHELL_PADDING_PX = 12;
const SHELL_GAP_PX = 12;
/** The smallest workspace area that lays panels out in a row. */
const ROW_LAYOUT_MIN_PX = 730;
/** Each further panel needs one more track (320) and gap (12). */
const EXTRA_PANEL_PX = 332;

export interface ShellRuleInput {
  /** The window's inner width (0 when unknown). */
  readonly windowWidth: number;
  readonly sidebarHidden: boolean;
  readonly sidebarCollapsed: boolean;
  readonly layout: Pick<ZoneLayout, 'zoneVisible' | 'orientation'>;
  /** The number of panel groups. */
  readonly groupCount: number;
}

export interface ShellRules {
  readonly narrowWindow: boolean;
  readonly rowCrowding: boolean;
  readonly narrowZoneMode: boolean;
  readonly sidebarIconOnly: boolean;
  /** The sidebar may keep its labels for good (its toggle stores the collapsed setting). */
  readonly canPermanentlyExpand: boolean;
}

function isNarrowWindow(windowWidth: number): boolean {
  return windowWidth > 0 && windowWidth < NARROW_WINDOW_PX;
}

/** With the full sidebar beside them, the panels in a row would be squeezed below their minimum. */
function isRowCrowded({ windowWidth, sidebarHidden, layout, groupCount }: ShellRuleInput): boolean {
  if (sidebarHidden || !layout.zoneVisible || layout.orientation !== 'row' || windowWidth <= 0) return false;
  const workspaceWidth = windowWidth - 2 * SHELL_PADDING_PX - SIDEBAR_FULL_WIDTH_PX - SHELL_GAP_PX;
  return workspaceWidth < ROW_LAYOUT_MIN_PX + Math.max(0, groupCount - 1) * EXTRA_PANEL_PX;
}

/** The workspace area is too narrow for a row: list and zone take turns. */
function isNarrowZoneMode(layout: Pick<ZoneLayout, 'zoneVisible' | 'orientation'>): boolean {
  return layout.zoneVisible && layout.orientation === 'column';
}

export function shellRules(input: ShellRuleInput): ShellRules {
  const narrowWindow = isNarrowWindow(input.windowWidth);
  const rowCrowding = isRowCrowded(input);
  const narrowZoneMode = isNarrowZoneMode(input.layout);
  const forced = narrowWindow || rowCrowding || narrowZoneMode;
  return {
    narrowWindow,
    rowCrowding,
    narrowZoneMode,
    sidebarIconOnly: forced || input.sidebarCollapsed,
    canPermanentlyExpand: !forced,
  };
}
