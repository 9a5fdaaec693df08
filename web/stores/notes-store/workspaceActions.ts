// The workspace actions: each computes a new workspace with the model's operations and installs
// it; notes that are open nowhere afterwards are left.

import { findGroup, groupHolding } from '../../domain/workspace/access';
import { removeTabFromGroup } from '../../domain/workspace/closeOps';
import { insertEmptyGroupAfter, selectGroup, setGroupSizes, shiftGroup } from '../../domain/workspace/groupsOps';
import { moveTabToGroup, moveTabToNewGroup } from '../../domain/workspace/moveOps';
import { openModeForClick } from '../../domain/workspace/openMode';
import { stepHistory } from '../../domain/workspace/previewOps';
import { activateTabInGroup, clearPreview, forgetInHistory, shiftTabInGroup, showTabInGroup } from '../../domain/workspace/tabOps';
import { containsTab, drawingRef, noteRef, sameTab } from '../../domain/workspace/tabRef';
import type { LinkClick, TabRef, Workspace } from '../../domain/workspace/types';
import { newGroupId, type StoreCore } from './core';
import { applyWorkspace } from './leave';
import { openTabRef } from './openTabRef';
import { focusWindowOf, isWindowed } from './windowEntries';
import { installWorkspace, raiseOpenSignal, raiseTabActivation } from './workspaceInstall';

function groupOrActive(core: StoreCore, groupId: string | undefined) {
  const workspace = core.state.workspace;
  return findGroup(workspace, groupId) ?? findGroup(workspace, workspace.activeGroupId);
}

/** Opens the note as preview; null closes the group's active tab when it is the preview, else forgets it in the history. */
export async function openNote(core: StoreCore, id: string | null, groupId?: string): Promise<void> {
  if (id !== null) {
    await openTabRef(core, noteRef(id), 'preview', groupId);
    return;
  }
  const group = groupOrActive(core, groupId);
  const active = group?.activeTabId ?? null;
  if (group === null || active === null) return;
  const workspace = core.state.workspace;
  const next = sameTab(group.previewTabId, active)
    ? forgetInHistory(removeTabFromGroup(workspace, group.id, active), group.id, active)
    : forgetInHistory(workspace, group.id, active);
  await applyWorkspace(core, next);
}

export async function openLinkTarget(core: StoreCore, ref: TabRef, click: LinkClick, groupId?: string): Promise<void> {
  if (core.singleMode) {
    await openTabRef(core, ref, 'preview', groupId);
    return;
  }
  if (groupId !== undefined) installWorkspace(core, selectGroup(core.state.workspace, groupId));
  await openTabRef(core, ref, openModeForClick(click), groupId);
}

/** A drawing already shown as some group's preview is only pinned; else it opens in a background tab. */
export async function openDrawingInTab(core: StoreCore, id: string, groupId?: string): Promise<void> {
  const ref = drawingRef(id);
  if (core.state.workspace.groups.some((group) => sameTab(group.previewTabId, ref))) {
    pinDrawingPreview(core, id);
    return;
  }
  await openTabRef(core, ref, 'backgroundTab', groupId);
}

/** Activates an open tab (with history); answers the group that holds it, or null. */
async function activateRef(core: StoreCore, ref: TabRef): Promise<string | null> {
  const workspace = core.state.workspace;
  const holder = groupHolding(workspace, ref);
  if (holder === null) return null;
  await applyWorkspace(core, activateTabInGroup(workspace, holder.id, ref));
  return holder.id;
}

export async function activateTab(core: StoreCore, id: string): Promise<void> {
  const holder = groupHolding(core.state.workspace, noteRef(id));
  if (holder === null) return;
  const activation = activateRef(core, noteRef(id));
  raiseTabActivation(core, holder.id);
  await activation;
}

export async function activateDrawingTab(core: StoreCore, id: string): Promise<void> {
  await activateRef(core, drawingRef(id));
}

/** Closes the note's tab in the given group (or the first holding it) and forgets it in that group's history. */
export async function closeTab(core: StoreCore, id: string, groupId?: string): Promise<void> {
  const ref = noteRef(id);
  const workspace = core.state.workspace;
  const given = findGroup(workspace, groupId);
  const group = given !== null && containsTab(given.tabs, ref) ? given : groupHolding(workspace, ref);
  if (group === null) return;
  await applyWorkspace(core, forgetInHistory(removeTabFromGroup(workspace, group.id, ref), group.id, ref));
}

/** With tabs on only: the group's preview becomes a regular tab. */
export function pinPreview(core: StoreCore, groupId?: string): void {
  if (!core.options.getTabsEnabled()) return;
  const group = groupOrActive(core, groupId);
  if (group !== null) installWorkspace(core, clearPreview(core.state.workspace, group.id));
}

export function pinActiveNotesInAllGroups(core: StoreCore): void {
  let workspace = core.state.workspace;
  for (const group of workspace.groups) {
    const preview = group.previewTabId;
    if (preview?.kind === 'note' && sameTab(preview, group.activeTabId)) workspace = clearPreview(workspace, group.id);
  }
  installWorkspace(core, workspace);
}

export function pinDrawingPreview(core: StoreCore, id: string): void {
  let workspace = core.state.workspace;
  for (const group of workspace.groups) if (sameTab(group.previewTabId, drawingRef(id))) workspace = clearPreview(workspace, group.id);
  installWorkspace(core, workspace);
}

/**
 * Steps through the active group's history: a drawing entry only while the group holds it, a
 * note entry while the group holds it or it is live and not in a window.
 */
export async function stepActiveHistory(core: StoreCore, direction: -1 | 1): Promise<void> {
  const workspace = core.state.workspace;
  const group = findGroup(workspace, workspace.activeGroupId);
  if (group === null) return;
  const live = new Set(core.state.noteTitles.map((entry) => entry.id));
  const accept = (ref: TabRef) => {
    if (containsTab(group.tabs, ref)) return true;
    if (ref.kind === 'drawing') return false;
    return live.has(ref.id) && !core.state.windowedNoteIdsSet.has(ref.id);
  };
  const next = stepHistory(workspace, group.id, direction, accept);
  if (next === workspace) return;
  const apply = applyWorkspace(core, next);
  raiseOpenSignal(core, group.id);
  await apply;
}

/** A group with an active tab gets a new empty group after it, which becomes active. */
export async function splitGroup(core: StoreCore, groupId?: string): Promise<void> {
  const group = groupOrActive(core, groupId);
  if (group === null || group.activeTabId === null) return;
  installWorkspace(core, insertEmptyGroupAfter(core.state.workspace, newGroupId(core), group.id));
}

export async function setActiveGroup(core: StoreCore, groupId: string): Promise<void> {
  await applyWorkspace(core, selectGroup(core.state.workspace, groupId));
}

export function resizeGroups(core: StoreCore, fractions: readonly number[]): void {
  installWorkspace(core, setGroupSizes(core.state.workspace, fractions));
}

export function moveGroup(core: StoreCore, groupId: string, delta: -1 | 1): void {
  installWorkspace(core, shiftGroup(core.state.workspace, groupId, delta));
}

export function reorderTabRefInGroup(core: StoreCore, groupId: string, ref: TabRef, delta: number): void {
  installWorkspace(core, shiftTabInGroup(core.state.workspace, groupId, ref, delta));
}

/** A windowed ref is not moved into a group: its window is focused instead. */
async function focusInstead(core: StoreCore, ref: TabRef): Promise<boolean> {
  if (!isWindowed(core, ref)) return false;
  await focusWindowOf(core, ref);
  return true;
}

export async function moveTabRef(core: StoreCore, ref: TabRef, targetGroupId: string, index: number): Promise<void> {
  if (await focusInstead(core, ref)) return;
  const workspace = core.state.workspace;
  if (findGroup(workspace, targetGroupId) === null) return;
  let next: Workspace;
  if (groupHolding(workspace, ref) !== null) {
    next = moveTabToGroup(workspace, ref, targetGroupId, index);
  } else {
    const shown = showTabInGroup(workspace, targetGroupId, ref);
    const group = findGroup(shown, targetGroupId);
    const from = group?.tabs.findIndex((tab) => sameTab(tab, ref)) ?? -1;
    const to = Math.min(Math.max(0, Math.trunc(index)), Math.max(0, (group?.tabs.length ?? 1) - 1));
    next = from < 0 ? shown : shiftTabInGroup(shown, targetGroupId, ref, to - from);
  }
  await applyWorkspace(core, next);
}

export async function moveTabRefToNewGroup(core: StoreCore, ref: TabRef, afterGroupId?: string): Promise<void> {
  if (await focusInstead(core, ref)) return;
  await applyWorkspace(core, moveTabToNewGroup(core.state.workspace, newGroupId(core), ref, afterGroupId));
}
