// Opening as preview and stepping through a group's history.

import { FIRST_GROUP_ID } from './create';
import { findGroup, groupHolding, replaceGroup } from './access';
import { EMPTY_HISTORY, recordInHistory } from './history';
import { containsTab, sameTab } from './tabRef';
import type { TabHistory, TabRef, Workspace, WorkspaceGroup } from './types';

/** Ref becomes the group's preview: in the old preview's place, or appended. */
function withPreview(group: WorkspaceGroup, ref: TabRef, history: TabHistory): WorkspaceGroup {
  const at = group.previewTabId === null ? -1 : group.tabs.findIndex((tab) => sameTab(tab, group.previewTabId));
  const tabs = at < 0 ? [...group.tabs, ref] : group.tabs.map((tab, index) => (index === at ? ref : tab));
  return { ...group, tabs, activeTabId: ref, previewTabId: ref, history };
}

/**
 * Opens ref as the preview tab of the active group: it takes the place of the group's preview (or
 * is appended), becomes active and preview, and is recorded in the history. Without groups the
 * workspace becomes one group "g1" holding ref. Nothing when ref is already open as a regular tab
 * (callers activate it instead).
 */
export function openAsPreview(workspace: Workspace, ref: TabRef): Workspace {
  if (workspace.groups.length === 0) {
    const group: WorkspaceGroup = {
      id: FIRST_GROUP_ID,
      tabs: [ref],
      activeTabId: ref,
      previewTabId: ref,
      history: recordInHistory(EMPTY_HISTORY, ref),
    };
    return { groups: [group], sizes: [1], activeGroupId: FIRST_GROUP_ID };
  }
  const group = findGroup(workspace, workspace.activeGroupId);
  if (group === null) return workspace;
  const holder = groupHolding(workspace, ref);
  if (holder !== null && !(holder.id === group.id && sameTab(group.previewTabId, ref))) return workspace;
  return replaceGroup(workspace, withPreview(group, ref, recordInHistory(group.history, ref)));
}

/**
 * Walks the group's history from the cursor in `direction` (-1 back, +1 forward), skipping entries
 * the predicate refuses and entries open in another group. The first entry that passes becomes the
 * active tab (reopened as the preview when the group no longer holds it) and the cursor moves
 * there; the group becomes active. Nothing when no entry passes.
 */
export function stepHistory(workspace: Workspace, groupId: string, direction: -1 | 1, predicate: (ref: TabRef) => boolean): Workspace {
  const group = findGroup(workspace, groupId);
  if (group === null) return workspace;
  const { stack, cursor } = group.history;
  for (let index = cursor + direction; index >= 0 && index < stack.length; index += direction) {
    const entry = stack[index];
    if (entry === undefined || !predicate(entry)) continue;
    const history: TabHistory = { stack, cursor: index };
    if (containsTab(group.tabs, entry)) {
      return { ...replaceGroup(workspace, { ...group, activeTabId: entry, history }), activeGroupId: groupId };
    }
    if (groupHolding(workspace, entry) !== null) continue;
    return { ...replaceGroup(workspace, withPreview(group, entry, history)), activeGroupId: groupId };
  }
  return workspace;
}
