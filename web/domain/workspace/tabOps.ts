// Operations on the tabs of one group: adding, showing, activating, previews and history.

import { findGroup, groupHolding, replaceGroup } from './access';
import { dropEmptyGroups } from './groupsOps';
import { EMPTY_HISTORY, forgetRefInHistory, recordInHistory } from './history';
import { containsTab, sameTab } from './tabRef';
import type { ActivateOptions, TabRef, Workspace } from './types';

/**
 * Appends ref to the group; it becomes active only when the group had no active tab. Nothing when
 * the group is unknown or some group already holds ref.
 */
export function appendTabToGroup(workspace: Workspace, groupId: string, ref: TabRef): Workspace {
  const group = findGroup(workspace, groupId);
  if (group === null || groupHolding(workspace, ref) !== null) return workspace;
  return replaceGroup(workspace, { ...group, tabs: [...group.tabs, ref], activeTabId: group.activeTabId ?? ref });
}

/**
 * Appends ref when the group lacks it, makes it the active tab and records it in the history; the
 * active group stays. Nothing when another group holds ref.
 */
export function showTabInGroup(workspace: Workspace, groupId: string, ref: TabRef): Workspace {
  const group = findGroup(workspace, groupId);
  if (group === null) return workspace;
  const holder = groupHolding(workspace, ref);
  if (holder !== null && holder.id !== groupId) return workspace;
  const tabs = holder === null ? [...group.tabs, ref] : group.tabs;
  return replaceGroup(workspace, { ...group, tabs, activeTabId: ref, history: recordInHistory(group.history, ref) });
}

/**
 * Makes ref (a tab of the group) its active tab, records it unless `pushHistory` is false, and
 * makes the group active; when that changes the active group, other empty groups are dropped.
 */
export function activateTabInGroup(workspace: Workspace, groupId: string, ref: TabRef, options: ActivateOptions = {}): Workspace {
  const group = findGroup(workspace, groupId);
  if (group === null || !containsTab(group.tabs, ref)) return workspace;
  const pushHistory = options.pushHistory ?? true;
  const changesActiveGroup = workspace.activeGroupId !== groupId;
  if (!pushHistory && !changesActiveGroup && sameTab(group.activeTabId, ref)) return workspace;
  const history = pushHistory ? recordInHistory(group.history, ref) : group.history;
  const next = { ...replaceGroup(workspace, { ...group, activeTabId: ref, history }), activeGroupId: groupId };
  return changesActiveGroup ? dropEmptyGroups(next, groupId) : next;
}

/** The group's preview tab becomes a regular tab. */
export function clearPreview(workspace: Workspace, groupId: string): Workspace {
  const group = findGroup(workspace, groupId);
  if (group === null || group.previewTabId === null) return workspace;
  return replaceGroup(workspace, { ...group, previewTabId: null });
}

export function clearGroupHistory(workspace: Workspace, groupId: string): Workspace {
  const group = findGroup(workspace, groupId);
  if (group === null || group.history.stack.length === 0) return workspace;
  return replaceGroup(workspace, { ...group, history: EMPTY_HISTORY });
}

/** Removes ref from the group's history. */
export function forgetInHistory(workspace: Workspace, groupId: string, ref: TabRef): Workspace {
  const group = findGroup(workspace, groupId);
  if (group === null) return workspace;
  const history = forgetRefInHistory(group.history, ref);
  return history === group.history ? workspace : replaceGroup(workspace, { ...group, history });
}

/** Moves the tab `delta` places within its group; nothing when the new index falls outside. */
export function shiftTabInGroup(workspace: Workspace, groupId: string, ref: TabRef, delta: number): Workspace {
  const group = findGroup(workspace, groupId);
  if (group === null || delta === 0) return workspace;
  const from = group.tabs.findIndex((tab) => sameTab(tab, ref));
  const to = from + delta;
  if (from < 0 || to < 0 || to >= group.tabs.length) return workspace;
  const tabs = [...group.tabs];
  const [moved] = tabs.splice(from, 1);
  if (moved === undefined) return workspace;
  tabs.splice(to, 0, moved);
  return replaceGroup(workspace, { ...group, tabs });
}
