// Closing tabs and removing groups.

import { findGroup, groupHolding, groupIndex, replaceGroup, withGroups } from './access';
import { sameTab } from './tabRef';
import type { RemoveTabOptions, TabRef, Workspace } from './types';

/**
 * Removes a whole group with its tabs. The last group leaves an empty workspace; otherwise sizes
 * become equal, and when the removed group was active the one before it becomes active (for the
 * first group, the one that followed it).
 */
export function removeGroup(workspace: Workspace, groupId: string): Workspace {
  const index = groupIndex(workspace, groupId);
  if (index < 0) return workspace;
  const groups = workspace.groups.filter((group) => group.id !== groupId);
  let activeGroupId = workspace.activeGroupId;
  if (activeGroupId === groupId) activeGroupId = (index > 0 ? groups[index - 1] : groups[0])?.id ?? null;
  return withGroups(workspace, groups, activeGroupId);
}

/**
 * Closes a tab. A closed active tab hands over to its left neighbour, else to the tab that moved
 * into its place; a preview no longer among the tabs is cleared. A group left empty disappears
 * (as `removeGroup`) unless `keepEmptyGroup` is set. History is not touched.
 */
export function removeTabFromGroup(workspace: Workspace, groupId: string, ref: TabRef, options: RemoveTabOptions = {}): Workspace {
  const group = findGroup(workspace, groupId);
  if (group === null) return workspace;
  const position = group.tabs.findIndex((tab) => sameTab(tab, ref));
  if (position < 0) return workspace;
  const tabs = group.tabs.filter((_, index) => index !== position);
  let activeTabId = group.activeTabId;
  if (sameTab(activeTabId, ref)) activeTabId = tabs[position - 1] ?? tabs[position] ?? null;
  const previewTabId = tabs.some((tab) => sameTab(tab, group.previewTabId)) ? group.previewTabId : null;
  if (tabs.length > 0 || options.keepEmptyGroup === true) {
    return replaceGroup(workspace, { ...group, tabs, activeTabId, previewTabId });
  }
  return removeGroup(workspace, groupId);
}

/** Closes each ref in whichever group holds it. */
export function removeTabs(workspace: Workspace, refs: readonly TabRef[]): Workspace {
  let next = workspace;
  for (const ref of refs) {
    const group = groupHolding(next, ref);
    if (group !== null) next = removeTabFromGroup(next, group.id, ref);
  }
  return next;
}

/** Closes every tab of the group in order; the group disappears with its last tab. */
export function closeAllTabsInGroup(workspace: Workspace, groupId: string): Workspace {
  const group = findGroup(workspace, groupId);
  if (group === null) return workspace;
  let next = workspace;
  for (const tab of group.tabs) next = removeTabFromGroup(next, groupId, tab);
  return next;
}
