// Small helpers the operations share: finding groups and installing changed groups.

import { equalSizes } from './create';
import { containsTab } from './tabRef';
import type { TabRef, Workspace, WorkspaceGroup } from './types';

export function findGroup(workspace: Workspace, groupId: string | null | undefined): WorkspaceGroup | null {
  if (groupId == null) return null;
  return workspace.groups.find((group) => group.id === groupId) ?? null;
}

export function groupIndex(workspace: Workspace, groupId: string | null | undefined): number {
  if (groupId == null) return -1;
  return workspace.groups.findIndex((group) => group.id === groupId);
}

/** The group holding ref, or null. */
export function groupHolding(workspace: Workspace, ref: TabRef): WorkspaceGroup | null {
  return workspace.groups.find((group) => containsTab(group.tabs, ref)) ?? null;
}

/** Replaces the group of the same id; sizes and the active group stay. */
export function replaceGroup(workspace: Workspace, group: WorkspaceGroup): Workspace {
  return { ...workspace, groups: workspace.groups.map((g) => (g.id === group.id ? group : g)) };
}

/**
 * A workspace with a new list of groups: sizes become equal when the number of groups changed,
 * and an empty list has no sizes and no active group.
 */
export function withGroups(workspace: Workspace, groups: readonly WorkspaceGroup[], activeGroupId: string | null): Workspace {
  if (groups.length === 0) return { groups: [], sizes: [], activeGroupId: null };
  const sizes = groups.length === workspace.groups.length ? workspace.sizes : equalSizes(groups.length);
  return { groups, sizes, activeGroupId };
}

/** Every tab of every group, in group and tab order. */
export function allTabs(workspace: Workspace): TabRef[] {
  return workspace.groups.flatMap((group) => group.tabs);
}
