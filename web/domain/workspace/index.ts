// The workspace model: tabs, panel groups, preview tabs, history, and the zone layout arithmetic.

export * from './types';
export { isTabRef, noteRef, sameTab, tabKey } from './tabRef';
export { groupHolding } from './access';
export { activeNoteIdOf, hiddenTabs, isEdgeGroup } from './queries';
export { openedDrawingIds, openedNoteIds, splitOpenedByLocation } from './opened';
export { selectEvictedPanels } from './eviction';
export { nextLruOrder } from './lru';
export * from './zone/constants';
export { computeZoneLayout } from './zone/computeZoneLayout';
export { nearestSnapPoint, nextSnapPoint, restingOffset, trailingSpacerWidth, zonePanelStarts, zoneSnapPoints } from './zone/snapPoints';
export { resolveTabDrop } from './tabDrop';
export type { TabDropTarget } from './tabDrop';
export { tabMenuSections } from './tabMenu';
export type { TabMenuEntry } from './tabMenu';
