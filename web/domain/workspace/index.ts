// The workspace model: tabs, panel groups, preview tabs, history, and the zone layout arithmetic.

export * from './types';
export { containsTab, drawingRef, indexOfTab, isTabRef, noteRef, sameTab, tabKey } from './tabRef';
export { EMPTY_HISTORY, HISTORY_LIMIT, forgetRefInHistory, recordInHistory } from './history';
export {
  EMPTY_WORKSPACE,
  FIRST_GROUP_ID,
  SATELLITE_GROUP_ID,
  emptyGroup,
  equalSizes,
  initialWorkspace,
  satelliteWorkspace,
} from './create';
export { allTabs, findGroup, groupHolding } from './access';
export {
  activeGroupOf,
  activeNoteIdOf,
  hiddenTabs,
  isEdgeGroup,
  isWorkspaceEmpty,
  locateTab,
  neighbourGroupId,
  previewDisplacement,
  visibleNoteIds,
} from './queries';
export { announcedOpenNoteIds, openedDrawingIds, openedNoteIds, splitOpenedByLocation } from './opened';
export {
  activateTabInGroup,
  appendTabToGroup,
  clearGroupHistory,
  clearPreview,
  forgetInHistory,
  shiftTabInGroup,
  showTabInGroup,
} from './tabOps';
export { dropEmptyGroups, insertEmptyGroupAfter, selectGroup, setGroupSizes, shiftGroup } from './groupsOps';
export { closeAllTabsInGroup, removeGroup, removeTabFromGroup, removeTabs } from './closeOps';
export { moveTabToGroup, moveTabToNewGroup, moveTabToNewGroupInBackground } from './moveOps';
export { openAsPreview, stepHistory } from './previewOps';
export { checkWorkspaceInvariants, workspaceInvariantFindings } from './invariants';
export { coversAll, tabsToCloseAfterVerdict } from './closeVerdict';
export { openModeForClick } from './openMode';
export { selectEvictedPanels } from './eviction';
export { nextLruOrder } from './lru';
export * from './zone/constants';
export {
  GRID_COLUMN_GAP,
  GRID_LIST_PADDING,
  GRID_MAX_CARD_WIDTH,
  gridCardWidth,
  gridColumnCount,
  gridContentWidth,
  gridNaturalWidth,
} from './zone/grid';
export { distributeTracks } from './zone/distributeTracks';
export { computeZoneLayout } from './zone/computeZoneLayout';
export { nearestSnapPoint, nextSnapPoint, trailingSpacerWidth, zoneSnapPoints } from './zone/snapPoints';
export { resolveTabDrop } from './tabDrop';
export type { TabDropPlan, TabDropTarget } from './tabDrop';
export { tabMenuSections } from './tabMenu';
export type { TabMenuAction, TabMenuEntry, TabMenuInput } from './tabMenu';
