// Moving tabs between groups and into new groups.

import { emptyGroup } from './create';
import { findGroup, groupHolding, groupIndex, replaceGroup, withGroups } from './access';
import { EMPTY_HISTORY } from './history';
import { removeTabFromGroup } from './closeOps';
import { sameTab } from './tabRef';
import type { TabRef, Workspace, WorkspaceGroup } from './types';

function insertAfter(workspace: Workspace, group: WorkspaceGroup, afterId: string | null): Workspace {
  const index = groupIndex(workspace, afterId);
  const groups = [...workspace.groups];
  if (index < 0) groups.push(group);
  else groups.splice(index + 1, 0, group);
  return withGroups(workspace, groups, group.id);
}

/**
 * Moves ref into a new group `newId` inserted after `afterId` (default: the active group, or for a
 * ref already in a group, the group active once the ref has left it); the new group becomes active.
 */
export function moveTabToNewGroup(workspace: Workspace, newId: string, ref: TabRef, afterId?: string): Workspace {
  if (findGroup(workspace, newId) !== null) return workspace;
  const holder = groupHolding(workspace, ref);
  if (holder === null) {
    const after = afterId ?? workspace.activeGroupId;
    if (findGroup(workspace, after) === null) return workspace;
    const group: WorkspaceGroup = { ...emptyGroup(newId), tabs: [ref], activeTabId: ref };
    return insertAfter(workspace, group, after);
  }
  if (afterId !== undefined && findGroup(workspace, afterId) === null) return workspace;
  if (afterId === holder.id && holder.tabs.length === 1) return workspace;
  const wasPreview = sameTab(holder.previewTabId, ref);
  const removed = removeTabFromGroup(workspace, holder.id, ref);
  const group: WorkspaceGroup = { id: newId, tabs: [ref], activeTabId: ref, previewTabId: wasPreview ? ref : null, history: EMPTY_HISTORY };
  const after = afterId !== undefined && findGroup(removed, afterId) !== null ? afterId : removed.activeGroupId;
  return insertAfter(removed, group, after);
}

/** As `moveTabToNewGroup`, but the previously active group stays active (when it still exists). */
export function moveTabToNewGroupInBackground(workspace: Workspace, newId: string, ref: TabRef, afterId?: string): Workspace {
  const next = moveTabToNewGroup(workspace, newId, ref, afterId);
  if (next === workspace) return workspace;
  const previous = workspace.activeGroupId;
  return findGroup(next, previous) !== null ? { ...next, activeGroupId: previous } : next;
}

/**
 * Moves a tab from its group into another group at `index` (clamped). The source loses it as in
 * `removeTabFromGroup`; the target keeps its active tab, or takes ref when it had none; previews
 * and histories are not carried.
 */
export function moveTabToGroup(workspace: Workspace, ref: TabRef, targetGroupId: string, index: number): Workspace {
  const source = groupHolding(workspace, ref);
  if (source === null || source.id === targetGroupId || findGroup(workspace, targetGroupId) === null) return workspace;
  const removed = removeTabFromGroup(workspace, source.id, ref);
  const target = findGroup(removed, targetGroupId);
  if (target === null) return workspace;
  const at = Math.min(Math.max(Number.isFinite(index) ? Math.trunc(index) : target.tabs.length, 0), target.tabs.length);
  const tabs = [...target.tabs];
  tabs.splice(at, 0, ref);
  return replaceGroup(removed, { ...target, tabs, activeTabId: target.activeTabId ?? ref });
}
