// Closing several tabs through the drawing close gate: the gate sees the refs first; "cancel"
// closes nothing; otherwise the refs still open, less refused drawings, plus parked drawings
// anywhere, close. When that covers every tab the operation affects, the whole operation runs.

import { allTabs, findGroup, groupHolding } from '../../domain/workspace/access';
import { coversAll, tabsToCloseAfterVerdict } from '../../domain/workspace/closeVerdict';
import { removeGroup, removeTabFromGroup, removeTabs } from '../../domain/workspace/closeOps';
import { EMPTY_WORKSPACE } from '../../domain/workspace/create';
import { hiddenTabs } from '../../domain/workspace/queries';
import { containsTab, drawingRef } from '../../domain/workspace/tabRef';
import type { TabRef, Workspace } from '../../domain/workspace/types';
import type { StoreCore } from './core';
import { applyWorkspace } from './leave';
import { drawingCleanups } from './workspaceInstall';

interface GatedClose {
  /** The refs put to the gate. */
  readonly requested: readonly TabRef[];
  /** The tabs the whole operation removes, in a given workspace. */
  affected(workspace: Workspace): readonly TabRef[];
  /** The whole operation. */
  whole(workspace: Workspace): Workspace;
}

type GateOutcome = { readonly cancelled: true; readonly refusedAny: boolean } | { readonly cancelled: false };

async function closeThroughGate(core: StoreCore, close: GatedClose): Promise<GateOutcome> {
  const result = await core.options.confirmClosingTabs(close.requested);
  if (result.verdict === 'cancel') return { cancelled: true, refusedAny: result.refused.length > 0 };
  const workspace = core.state.workspace;
  const open = allTabs(workspace);
  const candidates = close.requested.filter((ref) => containsTab(open, ref));
  const toClose = tabsToCloseAfterVerdict(close.requested, candidates, open, result);
  const affected = close.affected(workspace);
  const next = coversAll(toClose, affected) ? removeTabs(close.whole(workspace), toClose) : removeTabs(workspace, toClose);
  // A text not stored among the notes it would close, kept by the user: nothing closes.
  const applied = await applyWorkspace(core, next);
  await drawingCleanups(core);
  return applied ? { cancelled: false } : { cancelled: true, refusedAny: false };
}

export async function closeAllTabs(core: StoreCore): Promise<boolean> {
  const requested = allTabs(core.state.workspace);
  const outcome = await closeThroughGate(core, { requested, affected: allTabs, whole: () => EMPTY_WORKSPACE });
  return !outcome.cancelled;
}

export async function closeGroup(core: StoreCore, groupId: string): Promise<boolean> {
  const group = findGroup(core.state.workspace, groupId);
  if (group === null) return true;
  const outcome = await closeThroughGate(core, {
    requested: group.tabs,
    affected: (workspace) => findGroup(workspace, groupId)?.tabs ?? [],
    whole: (workspace) => removeGroup(workspace, groupId),
  });
  return !outcome.cancelled;
}

export async function closeTabsByRefs(core: StoreCore, refs: readonly TabRef[]): Promise<'proceed' | 'cancel'> {
  const open = allTabs(core.state.workspace);
  const requested = refs.filter((ref) => containsTab(open, ref));
  if (requested.length === 0) return 'proceed';
  const outcome = await closeThroughGate(core, {
    requested,
    affected: (workspace) => requested.filter((ref) => containsTab(allTabs(workspace), ref)),
    whole: (workspace) => removeTabs(workspace, requested),
  });
  if (!outcome.cancelled) return 'proceed';
  return outcome.refusedAny ? 'proceed' : 'cancel';
}

/** Closes every tab beyond each group's active one; answers whether no hidden tab remains. */
export async function collapseTabsToActive(core: StoreCore): Promise<boolean> {
  const requested = hiddenTabs(core.state.workspace);
  if (requested.length === 0) return true;
  const outcome = await closeThroughGate(core, {
    requested,
    affected: hiddenTabs,
    whole: (workspace) => removeTabs(workspace, hiddenTabs(workspace)),
  });
  if (outcome.cancelled) return false;
  return hiddenTabs(core.state.workspace).length === 0;
}

/** Asks the gate about the drawing's tab, closes it (in the given group when it holds it) and waits for the clean-ups. */
export async function closeDrawingTab(core: StoreCore, id: string, groupId?: string): Promise<void> {
  const ref = drawingRef(id);
  if (groupHolding(core.state.workspace, ref) === null) return;
  const result = await core.options.confirmClosingTabs([ref]);
  if (result.verdict === 'cancel') return;
  const workspace = core.state.workspace;
  const open = allTabs(workspace);
  const toClose = tabsToCloseAfterVerdict([ref], containsTab(open, ref) ? [ref] : [], open, result);
  let next = workspace;
  const given = findGroup(workspace, groupId);
  for (const tab of toClose) {
    const holder = given !== null && containsTab(given.tabs, tab) ? given : groupHolding(next, tab);
    if (holder !== null) next = removeTabFromGroup(next, holder.id, tab);
  }
  await applyWorkspace(core, next);
  await drawingCleanups(core);
}
