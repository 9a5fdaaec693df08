// Moving entities between the workspace and satellite windows, and the drawing hand-over values
// kept while a drawing changes windows.

import { groupHolding } from '../../domain/workspace/access';
import { removeTabs } from '../../domain/workspace/closeOps';
import { clearGroupHistory, clearPreview } from '../../domain/workspace/tabOps';
import { drawingRef, noteRef, sameTab } from '../../domain/workspace/tabRef';
import type { TabRef, Workspace } from '../../domain/workspace/types';
import type { StoreCore } from './core';
import { applyWorkspace } from './leave';
import { notifyStaysForUnstoredText } from './saveFailureNotice';
import { flushContentUpdate } from './saves';
import type { DrawingPickup } from './types';
import { markWindowPending } from './windowEntries';
import { installWorkspace } from './workspaceInstall';

/** Closes the ref's tab wherever it is and clears the active group's history. */
function withoutTab(workspace: Workspace, ref: TabRef): Workspace {
  const next = removeTabs(workspace, [ref]);
  return next.activeGroupId === null ? next : clearGroupHistory(next, next.activeGroupId);
}

/**
 * Flushes the note's text; a note kept as a regular tab stays unless it goes to a window.
 * Otherwise its tab closes, and with `toWindow` its window is marked pending.
 *
 * A note whose text cannot be stored does not go to a window: a window reads the note as stored,
 * while the newer text lives in this page's editor, and only this page writes it again. So it
 * stays where it is, its text pending and written again with its "Not saved" mark, the user is
 * told why, and the answer is false (the window is not to be opened).
 */
export async function popOutNote(core: StoreCore, id: string, options: { readonly toWindow: boolean }): Promise<boolean> {
  try {
    await flushContentUpdate(core, id);
  } catch (err) {
    if (!options.toWindow) throw err;
    notifyStaysForUnstoredText(err);
    return false;
  }
  if (core.state.openTabIds.includes(id) && !options.toWindow) return true;
  const ref = noteRef(id);
  // Marked first, so that closing the tab does not leave (and discard) a note on its way to a window.
  if (options.toWindow) markWindowPending(core, ref);
  await applyWorkspace(core, withoutTab(core.state.workspace, ref));
  return true;
}

/** False when no group holds the drawing; otherwise its tab closes without clean-up and its window is marked pending. */
export function popOutDrawing(core: StoreCore, id: string): boolean {
  const ref = drawingRef(id);
  if (groupHolding(core.state.workspace, ref) === null) return false;
  core.handedOff.add(id);
  markWindowPending(core, ref);
  installWorkspace(core, withoutTab(core.state.workspace, ref));
  return true;
}

export function markDrawingHandoff(core: StoreCore, id: string): void {
  core.handedOff.add(id);
}

export function stageDrawingPickup(core: StoreCore, id: string, pickup: DrawingPickup): void {
  core.pickups.set(id, pickup);
}

export function takeDrawingPickup(core: StoreCore, id: string): DrawingPickup | null {
  if (!core.pickups.has(id)) return null;
  const pickup = core.pickups.get(id);
  core.pickups.delete(id);
  return pickup ?? null;
}

/**
 * Another window hands its entity back: the drawing's pickup is staged, the ref opens as preview
 * with the intent "handoff" and that preview becomes a regular tab. The pickup is dropped again
 * when the drawing did not end up open, or when the opening failed.
 */
export async function receiveEntityHandoff(core: StoreCore, ref: TabRef, pickup?: DrawingPickup): Promise<void> {
  const staged = ref.kind === 'drawing' && pickup !== undefined;
  if (staged) stageDrawingPickup(core, ref.id, pickup);
  try {
    await core.actions.openTabRef(ref, 'preview', undefined, { intent: 'handoff' });
    const holder = groupHolding(core.state.workspace, ref);
    if (holder !== null && sameTab(holder.previewTabId, ref)) installWorkspace(core, clearPreview(core.state.workspace, holder.id));
  } catch (err) {
    if (staged) core.pickups.delete(ref.id);
    throw err;
  }
  if (staged && groupHolding(core.state.workspace, ref) === null) core.pickups.delete(ref.id);
}
