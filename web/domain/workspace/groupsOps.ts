// Operations on whole groups: adding, selecting, reordering, sizing and dropping empty ones.

import { emptyGroup } from './create';
import { findGroup, groupIndex, withGroups } from './access';
import type { Workspace } from './types';

/**
 * Removes every group without tabs except the kept one. When any went, sizes become equal and the
 * active group stays when it survives, else becomes the first remaining group (or null).
 */
export function dropEmptyGroups(workspace: Workspace, keptGroupId: string | null): Workspace {
  const groups = workspace.groups.filter((group) => group.tabs.length > 0 || group.id === keptGroupId);
  if (groups.length === workspace.groups.length) return workspace;
  const survives = groups.some((group) => group.id === workspace.activeGroupId);
  return withGroups(workspace, groups, survives ? workspace.activeGroupId : (groups[0]?.id ?? null));
}

/** Makes the group active and drops every other empty group; nothing when unknown or already active. */
export function selectGroup(workspace: Workspace, groupId: string): Workspace {
  if (findGroup(workspace, groupId) === null || workspace.activeGroupId === groupId) return workspace;
  return dropEmptyGroups({ ...workspace, activeGroupId: groupId }, groupId);
}

/**
 * Inserts an empty group after the given group (default the active one) and makes it active;
 * nothing when that group is unknown or the new id exists.
 */
export function insertEmptyGroupAfter(workspace: Workspace, newId: string, afterId: string | null = workspace.activeGroupId): Workspace {
  const index = groupIndex(workspace, afterId);
  if (index < 0 || findGroup(workspace, newId) !== null) return workspace;
  const groups = [...workspace.groups];
  groups.splice(index + 1, 0, emptyGroup(newId));
  return withGroups(workspace, groups, newId);
}

/** Swaps the group and its size fraction with its neighbour `delta` places away. */
export function shiftGroup(workspace: Workspace, groupId: string, delta: number): Workspace {
  const from = groupIndex(workspace, groupId);
  const to = from + delta;
  if (from < 0 || delta === 0 || to < 0 || to >= workspace.groups.length) return workspace;
  const groups = [...workspace.groups];
  const moved = groups[from];
  const other = groups[to];
  if (moved === undefined || other === undefined) return workspace;
  groups[from] = other;
  groups[to] = moved;
  const sizes = workspace.sizes.length === groups.length ? [...workspace.sizes] : groups.map(() => 1 / groups.length);
  const movedSize = sizes[from] ?? 0;
  sizes[from] = sizes[to] ?? 0;
  sizes[to] = movedSize;
  return { ...workspace, groups, sizes };
}

/**
 * Replaces the size fractions. Fractions that are not one positive finite number per group are
 * refused; accepted ones are scaled to sum to exactly one.
 */
export function setGroupSizes(workspace: Workspace, fractions: readonly number[]): Workspace {
  if (fractions.length !== workspace.groups.length || fractions.length === 0) return workspace;
  if (!fractions.every((f) => Number.isFinite(f) && f > 0)) return workspace;
  const sum = fractions.reduce((a, b) => a + b, 0);
  const sizes = fractions.map((f) => f / sum);
  if (sizes.every((size, index) => size === workspace.sizes[index])) return workspace;
  return { ...workspace, sizes };
}
