// Installing a new workspace: the derived sets, the clean-up of drawings whose last tab went, the
// main window's announcement of its open notes, and (through `applyWorkspace`) leaving the notes
// that are no longer open anywhere.

import { checkWorkspaceInvariants } from '../../domain/workspace/invariants';
import { announcedOpenNoteIds } from '../../domain/workspace/opened';
import type { TabKind, Workspace } from '../../domain/workspace/types';
import { MAIN_WINDOW_OPEN_NOTES_EVENT } from '../../feature/windows/events';
import type { StoreCore } from './core';
import { deriveWorkspace } from './derived';
import { sameIds } from './sharing';

export function idsOfKind(workspace: Workspace, kind: TabKind): string[] {
  const ids: string[] = [];
  for (const group of workspace.groups) for (const tab of group.tabs) if (tab.kind === kind && !ids.includes(tab.id)) ids.push(tab.id);
  return ids;
}

function scheduleDrawingCleanups(core: StoreCore, previous: Workspace, next: Workspace): void {
  const still = new Set(idsOfKind(next, 'drawing'));
  for (const id of idsOfKind(previous, 'drawing')) {
    if (still.has(id)) continue;
    if (core.handedOff.delete(id)) continue;
    core.cleanupChain = core.cleanupChain.then(async () => {
      try {
        await core.options.onDrawingClosed(id);
      } catch (err) {
        console.error(`notesStore: close-path cleanup of drawing ${id} failed`, err);
      }
    });
  }
}

/**
 * The main window tells the satellites which notes it has open (every note tab, then the windowed
 * notes) whenever that list changes, or at once with `force`. A failed send is sent again on the
 * next change.
 */
export function announceOpenNotes(core: StoreCore, force = false): void {
  if (!core.isMainWindow) return;
  const ids = announcedOpenNoteIds(core.state.workspace, core.state.windowedNoteIds);
  const previous = core.lastAnnounced;
  if (!force && previous !== null && sameIds(previous, ids)) return;
  core.lastAnnounced = ids;
  core.adapter.emitEvent(MAIN_WINDOW_OPEN_NOTES_EVENT, { openNoteIds: ids }).catch((err: unknown) => {
    if (core.lastAnnounced === ids) core.lastAnnounced = previous;
    console.error(`[notesStore] ${MAIN_WINDOW_OPEN_NOTES_EVENT} failed`, err);
  });
}

export function installWorkspace(core: StoreCore, next: Workspace): void {
  const previous = core.state.workspace;
  if (next === previous) return;
  if (core.options.assertInvariants) checkWorkspaceInvariants(next, core.isMainWindow ? core.state.windowedRefs : []);
  core.set(deriveWorkspace(core.state, next));
  scheduleDrawingCleanups(core, previous, next);
  announceOpenNotes(core);
}

/** Notes open in `previous` that are open in no group of `next` and in no window. */
export function notesGoneBetween(core: StoreCore, previous: Workspace, next: Workspace): string[] {
  const kept = new Set(idsOfKind(next, 'note'));
  return idsOfKind(previous, 'note').filter((id) => !kept.has(id) && !core.state.windowedNoteIdsSet.has(id));
}

/** Notes open in `previous` that are open in no group now and in no window. */
export function notesGoneSince(core: StoreCore, previous: Workspace): string[] {
  return notesGoneBetween(core, previous, core.state.workspace);
}

/** Waits for the clean-ups of closed drawings scheduled so far. */
export function drawingCleanups(core: StoreCore): Promise<void> {
  return core.cleanupChain;
}

export function raiseOpenSignal(core: StoreCore, groupId: string): void {
  core.set({ lastOpenSignal: { groupId, seq: (core.state.lastOpenSignal?.seq ?? 0) + 1 } });
}

export function raiseTabActivation(core: StoreCore, groupId: string): void {
  core.set({ lastTabActivation: { groupId, seq: (core.state.lastTabActivation?.seq ?? 0) + 1 } });
}
