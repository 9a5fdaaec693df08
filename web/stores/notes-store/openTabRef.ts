// Opening an entity into the workspace in one of the four modes, after the checks that may send
// it elsewhere: the drawings section, an existing or pending satellite window, a satellite page
// (which opens notes outside itself), and a ref already open (only activated).

import { findGroup, groupHolding } from '../../domain/workspace/access';
import { EMPTY_HISTORY } from '../../domain/workspace/history';
import { removeTabFromGroup } from '../../domain/workspace/closeOps';
import { selectGroup } from '../../domain/workspace/groupsOps';
import { moveTabToNewGroup, moveTabToNewGroupInBackground } from '../../domain/workspace/moveOps';
import { openAsPreview } from '../../domain/workspace/previewOps';
import { isWorkspaceEmpty, neighbourGroupId, previewDisplacement } from '../../domain/workspace/queries';
import { activateTabInGroup, appendTabToGroup, clearPreview, forgetInHistory, showTabInGroup } from '../../domain/workspace/tabOps';
import { sameTab } from '../../domain/workspace/tabRef';
import type { OpenMode, PreviewDisplacement, TabRef, Workspace, WorkspaceGroup } from '../../domain/workspace/types';
import { ACTIVATE_MAIN_TAB_EVENT } from '../../feature/windows/events';
import { newGroupId, type StoreCore } from './core';
import { applyWorkspace } from './leave';
import type { OpenTabRefOptions } from './types';
import { dropWindowEntry, focusWindowOf, PENDING_WINDOW_STALE_MS } from './windowEntries';
import { raiseOpenSignal } from './workspaceInstall';

/** A workspace of one group (a new id) holding only ref. */
function oneGroupHolding(core: StoreCore, ref: TabRef): { workspace: Workspace; groupId: string } {
  const id = newGroupId(core);
  const group: WorkspaceGroup = { id, tabs: [ref], activeTabId: ref, previewTabId: null, history: EMPTY_HISTORY };
  return { workspace: { groups: [group], sizes: [1], activeGroupId: id }, groupId: id };
}

async function openAndSignal(core: StoreCore, next: Workspace, groupId: string): Promise<void> {
  const apply = applyWorkspace(core, next);
  raiseOpenSignal(core, groupId);
  await apply;
}

/** A satellite page opens notes outside itself: in the main window when it holds the note, else in a window. */
async function openOutside(core: StoreCore, ref: TabRef): Promise<void> {
  if (ref.kind !== 'note') return;
  if (core.state.mainWindowOpenNoteIds.includes(ref.id)) {
    await core.adapter.focusWindowIfExists('main');
    await core.adapter.emitEvent(ACTIVATE_MAIN_TAB_EVENT, { noteId: ref.id });
    return;
  }
  const open = core.options.openNoteWindow;
  if (open == null) return;
  const title = core.state.noteTitles.find((entry) => entry.id === ref.id)?.title ?? null;
  await open(ref.id, title);
}

/** The drawing close gate answers whether a replacement may go ahead. */
async function askReplace(core: StoreCore, displaced: PreviewDisplacement | null) {
  return core.options.confirmReplacingTab(displaced);
}

async function openAsPreviewIn(core: StoreCore, ref: TabRef, targetId: string | null): Promise<void> {
  const before = core.state.workspace;
  const focused = targetId !== null && targetId !== before.activeGroupId ? { ...before, activeGroupId: targetId } : before;
  const displaced = previewDisplacement(focused, ref, { tabsVisible: core.options.getTabsEnabled() });
  const answer = await askReplace(core, displaced);
  if (answer === 'cancel') return;
  if (answer === 'beside') {
    await openNewPanelAfter(core, ref, targetId);
    return;
  }
  const workspace = core.state.workspace;
  const holder = groupHolding(workspace, ref);
  if (holder !== null) {
    await openAndSignal(core, activateTabInGroup(workspace, holder.id, ref), holder.id);
    return;
  }
  const target = findGroup(workspace, targetId) ?? findGroup(workspace, workspace.activeGroupId);
  let next = openAsPreview(target === null ? workspace : selectGroup(workspace, target.id), ref);
  if (answer === 'discard' && displaced !== null) {
    const keeper = groupHolding(next, displaced.tab);
    if (keeper !== null && !sameTab(displaced.tab, ref)) next = removeTabFromGroup(next, keeper.id, displaced.tab);
    const inGroup = groupHolding(next, ref);
    if (inGroup !== null) next = forgetInHistory(next, inGroup.id, displaced.tab);
  }
  await openAndSignal(core, next, groupHolding(next, ref)?.id ?? next.activeGroupId ?? '');
}

async function openInBackground(core: StoreCore, ref: TabRef, targetId: string | null, promoteCurrent: boolean): Promise<void> {
  const workspace = core.state.workspace;
  const target = findGroup(workspace, targetId) ?? findGroup(workspace, workspace.activeGroupId);
  if (target === null) {
    const single = oneGroupHolding(core, ref);
    await openAndSignal(core, single.workspace, single.groupId);
    return;
  }
  let next = appendTabToGroup(workspace, target.id, ref);
  if (promoteCurrent && target.activeTabId?.kind === 'note') next = clearPreview(next, target.id);
  await openAndSignal(core, next, target.id);
}

async function openNewPanelAfter(core: StoreCore, ref: TabRef, targetId: string | null): Promise<void> {
  const workspace = core.state.workspace;
  const only = workspace.groups[0];
  if (isWorkspaceEmpty(workspace)) {
    if (only === undefined) {
      const single = oneGroupHolding(core, ref);
      await openAndSignal(core, single.workspace, single.groupId);
    } else {
      await openAndSignal(core, showTabInGroup(workspace, only.id, ref), only.id);
    }
    return;
  }
  const target = findGroup(workspace, targetId) ?? findGroup(workspace, workspace.activeGroupId);
  const id = newGroupId(core);
  await openAndSignal(core, moveTabToNewGroup(workspace, id, ref, target?.id), id);
}

async function openInNeighbour(core: StoreCore, ref: TabRef, targetId: string | null): Promise<void> {
  const workspace = core.state.workspace;
  const target = findGroup(workspace, targetId) ?? findGroup(workspace, workspace.activeGroupId);
  if (target === null) {
    const single = oneGroupHolding(core, ref);
    await openAndSignal(core, single.workspace, single.groupId);
    return;
  }
  const neighbourId = neighbourGroupId(workspace, target.id, 1);
  if (neighbourId === null) {
    const id = newGroupId(core);
    await openAndSignal(core, moveTabToNewGroupInBackground(workspace, id, ref, target.id), id);
    return;
  }
  if (core.options.getTabsEnabled()) {
    await openAndSignal(core, showTabInGroup(workspace, neighbourId, ref), neighbourId);
    return;
  }
  // The neighbour shows ref as its preview; a preview it replaces goes through the close gate.
  const inNeighbour = { ...workspace, activeGroupId: neighbourId };
  const displaced = previewDisplacement(inNeighbour, ref, { tabsVisible: true });
  const answer = await askReplace(core, displaced);
  if (answer === 'cancel') return;
  if (answer === 'beside') {
    await openNewPanelAfter(core, ref, neighbourId);
    return;
  }
  const now = core.state.workspace;
  if (findGroup(now, neighbourId) === null || groupHolding(now, ref) !== null) return;
  const opened = openAsPreview({ ...now, activeGroupId: neighbourId }, ref);
  const next = findGroup(opened, target.id) !== null ? { ...opened, activeGroupId: target.id } : opened;
  await openAndSignal(core, next, neighbourId);
}

export async function openTabRef(
  core: StoreCore,
  ref: TabRef,
  mode: OpenMode,
  groupId?: string,
  options: OpenTabRefOptions = {},
): Promise<void> {
  if (ref.kind === 'drawing' && !core.options.drawingsEnabled()) {
    core.options.onDrawingsSectionOff();
    return;
  }
  if (options.intent === 'handoff') {
    dropWindowEntry(core, ref);
  } else {
    if (await focusWindowOf(core, ref)) return;
    const entry = core.state.windowedEntries.find((e) => sameTab(e.ref, ref));
    if (entry !== undefined) {
      const young =
        entry.stage === 'pending' && entry.pendingSince !== null && core.options.now() - entry.pendingSince < PENDING_WINDOW_STALE_MS;
      if (young) return;
      dropWindowEntry(core, ref);
    }
  }
  if (core.singleMode) {
    await openOutside(core, ref);
    return;
  }

  const workspace = core.state.workspace;
  const holder = groupHolding(workspace, ref);
  if (holder !== null) {
    const next = sameTab(holder.activeTabId, ref) ? selectGroup(workspace, holder.id) : activateTabInGroup(workspace, holder.id, ref);
    await openAndSignal(core, next, holder.id);
    return;
  }
  const target = findGroup(workspace, groupId) ?? findGroup(workspace, workspace.activeGroupId);
  const targetId = target?.id ?? null;
  const showsSomething = target !== null && target.activeTabId !== null;
  const effective: OpenMode = mode === 'backgroundTab' && !core.options.getTabsEnabled() && showsSomething ? 'newPanelAfter' : mode;
  switch (effective) {
    case 'preview':
      return openAsPreviewIn(core, ref, targetId);
    case 'backgroundTab':
      return openInBackground(core, ref, targetId, options.promoteCurrent !== false);
    case 'newPanelAfter':
      return openNewPanelAfter(core, ref, targetId);
    case 'tabInNeighbour':
      return openInNeighbour(core, ref, targetId);
  }
}
