// Questions about a workspace: the active group, what is shown, where a ref is open, neighbours.

import { findGroup, groupHolding, groupIndex } from './access';
import { containsTab, sameTab } from './tabRef';
import type { PreviewDisplacement, PreviewDisplacementOptions, TabLocation, TabRef, Workspace, WorkspaceGroup } from './types';

/** The active group; null without groups; throws when `activeGroupId` names no group. */
export function activeGroupOf(workspace: Workspace): WorkspaceGroup | null {
  if (workspace.activeGroupId === null) return null;
  const group = findGroup(workspace, workspace.activeGroupId);
  if (group === null) throw new Error(`Unknown active group: ${workspace.activeGroupId}`);
  return group;
}

/** The id of the active group's active tab when it is a note. */
export function activeNoteIdOf(workspace: Workspace): string | null {
  const active = activeGroupOf(workspace)?.activeTabId ?? null;
  return active !== null && active.kind === 'note' ? active.id : null;
}

/** Notes that are the active tab of some group, in group order. */
export function visibleNoteIds(workspace: Workspace): string[] {
  const ids: string[] = [];
  for (const group of workspace.groups) {
    const active = group.activeTabId;
    if (active !== null && active.kind === 'note') ids.push(active.id);
  }
  return ids;
}

/** Every tab that is not its group's active tab, in group and tab order. */
export function hiddenTabs(workspace: Workspace): TabRef[] {
  return workspace.groups.flatMap((group) => group.tabs.filter((tab) => !sameTab(tab, group.activeTabId)));
}

export function locateTab(workspace: Workspace, ref: TabRef, windowRefs: readonly TabRef[] = []): TabLocation | null {
  const group = groupHolding(workspace, ref);
  if (group !== null) return { kind: 'group', groupId: group.id, isActive: sameTab(group.activeTabId, ref) };
  if (containsTab(windowRefs, ref)) return { kind: 'window' };
  return null;
}

/** No groups, or one group without tabs. */
export function isWorkspaceEmpty(workspace: Workspace): boolean {
  const [first, second] = workspace.groups;
  return first === undefined || (second === undefined && first.tabs.length === 0);
}

/** The id of the group `delta` places away, or null (also for an unknown or absent id). */
export function neighbourGroupId(workspace: Workspace, groupId: string | null | undefined, delta: number): string | null {
  const index = groupIndex(workspace, groupId);
  if (index < 0) return null;
  return workspace.groups[index + delta]?.id ?? null;
}

/** The group exists and has no neighbour in that direction. */
export function isEdgeGroup(workspace: Workspace, groupId: string | null | undefined, delta: number): boolean {
  return groupIndex(workspace, groupId) >= 0 && neighbourGroupId(workspace, groupId, delta) === null;
}

/**
 * What an open as preview of ref into the active group would push aside: the group's preview
 * (replaced, leaving the workspace), or, while tabs are not shown, its active tab (kept, hidden).
 */
export function previewDisplacement(workspace: Workspace, ref: TabRef, options: PreviewDisplacementOptions): PreviewDisplacement | null {
  const group = findGroup(workspace, workspace.activeGroupId);
  if (group === null) return null;
  if (group.previewTabId !== null && !sameTab(group.previewTabId, ref)) return { tab: group.previewTabId, leavesWorkspace: true };
  if (!options.tabsVisible && group.activeTabId !== null && !sameTab(group.activeTabId, ref)) {
    return { tab: group.activeTabId, leavesWorkspace: false };
  }
  return null;
}
