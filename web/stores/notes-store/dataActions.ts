// The store's writes: each runs the repository call, then re-reads what it changed. A failing
// repository call rejects the action and refreshes nothing; a failing refresh after a committed
// write rejects too (the write stays). After purges the cache refresh is a post-commit step that
// only logs.

import { runPostCommitStep } from '../../domain/db/postCommit';
import { runInTransaction, type ChangeSet } from '../../domain/db/transaction';
import type { WriteProgress } from '../../domain/db/writeProgress';
import { countTrash, purgeEntities, purgeShownTrash, purgeTrash } from '../../domain/purge';
import { findGroup } from '../../domain/workspace/access';
import { activateTabInGroup, appendTabToGroup } from '../../domain/workspace/tabOps';
import { noteRef } from '../../domain/workspace/tabRef';
import type { ColorKey } from '../../platform/theme/tokens';
import { pinLinkTarget } from '../../feature/notes-crud/noteLinks';
import { isEmptyAndUnchanged } from '../../feature/notes-crud/untouchedEmptyNote';
import {
  createNote as createNoteRow,
  reorderPinnedNote,
  restoreNote,
  restoreNotes as restoreNoteRows,
  setNoteArchived,
  setNotePinned,
  setNotesArchived as setNoteRowsArchived,
  setNotesColor,
  setNotesPinned as setNoteRowsPinned,
  softDeleteNote,
  softDeleteNotes as softDeleteNoteRows,
} from '../../feature/notes-crud/notesRepository';
import { changedIds, refreshAfterWrite, refreshInPlace } from './afterWrite';
import { afterBulkWrites, runBulkWrite } from './bulkWrites';
import type { StoreCore } from './core';
import { applyWorkspace } from './leave';
import { catchUpRestoredLinks } from './linkCatchUp';
import { pruneCache, refresh } from './loading';
import { flushContentUpdate } from './saves';
import { refreshTitlesOf } from './titles';
import type { CreateNoteInput, NoteRecord } from './types';
import { raiseOpenSignal } from './workspaceInstall';

async function afterChanges(core: StoreCore, changes: ChangeSet): Promise<void> {
  await refreshAfterWrite(core, changedIds(changes));
}

export async function createNote(core: StoreCore, input: CreateNoteInput): Promise<NoteRecord> {
  await afterBulkWrites(core);
  const note = await createNoteRow(core.adapter, core.deviceId, input.content, input.contentType, input.color);
  // A new empty note joins no list until it is written to (untouched empty notes are left out).
  if (isEmptyAndUnchanged(note)) await refreshTitlesOf(core, [note.id]);
  else await refreshInPlace(core, [note.id]);
  return note;
}

/** A new empty note, appended to the group (or the active one) and activated there. */
export async function createNoteInGroup(core: StoreCore, groupId: string): Promise<NoteRecord> {
  const note = await createNote(core, { content: '\n', contentType: 'text' });
  const workspace = core.state.workspace;
  const group = findGroup(workspace, groupId) ?? findGroup(workspace, workspace.activeGroupId);
  if (group === null) {
    await core.actions.openTabRef(noteRef(note.id), 'preview');
    return note;
  }
  const ref = noteRef(note.id);
  const apply = applyWorkspace(core, activateTabInGroup(appendTabToGroup(workspace, group.id, ref), group.id, ref));
  raiseOpenSignal(core, group.id);
  await apply;
  return note;
}

export async function setPinned(core: StoreCore, id: string, pinned: boolean): Promise<void> {
  await refreshInPlace(core, changedIds(await setNotePinned(core.adapter, core.deviceId, id, pinned)));
}

export async function setArchived(core: StoreCore, id: string, archived: boolean): Promise<void> {
  await refreshInPlace(core, changedIds(await setNoteArchived(core.adapter, core.deviceId, id, archived)));
}

export async function setColor(core: StoreCore, id: string, color: ColorKey): Promise<void> {
  await setNotesColor(core.adapter, core.deviceId, [id], color);
  await refreshInPlace(core, [id]);
}

export async function softDelete(core: StoreCore, id: string): Promise<void> {
  await flushContentUpdate(core, id);
  await refreshInPlace(core, changedIds(await softDeleteNote(core.adapter, core.deviceId, id)));
}

export async function restore(core: StoreCore, id: string): Promise<void> {
  const restored = changedIds(await restoreNote(core.adapter, core.deviceId, id));
  await Promise.all([refreshInPlace(core, restored), catchUpRestoredLinks(core, restored)]);
}

export async function reorderNote(core: StoreCore, id: string, beforeId: string | null, afterId: string | null): Promise<void> {
  await reorderPinnedNote(core.adapter, core.deviceId, id, beforeId, afterId);
  await refreshAfterWrite(core, [id]);
}

export function setNotesPinned(core: StoreCore, ids: readonly string[], pinned: boolean): Promise<void> {
  return runBulkWrite(core, async () => afterChanges(core, await setNoteRowsPinned(core.adapter, core.deviceId, ids, pinned)));
}

export function setNotesArchived(core: StoreCore, ids: readonly string[], archived: boolean): Promise<void> {
  return runBulkWrite(core, async () => afterChanges(core, await setNoteRowsArchived(core.adapter, core.deviceId, ids, archived)));
}

export function restoreNotes(core: StoreCore, ids: readonly string[]): Promise<void> {
  return runBulkWrite(core, async () => {
    const changes = await restoreNoteRows(core.adapter, core.deviceId, ids);
    await Promise.all([afterChanges(core, changes), catchUpRestoredLinks(core, changedIds(changes))]);
  });
}

export function softDeleteNotes(core: StoreCore, ids: readonly string[], progress?: WriteProgress): Promise<void> {
  return runBulkWrite(core, async () => {
    // Only notes with text on its way have anything to flush.
    for (const id of new Set(ids)) if (core.pendingSaves.has(id) || core.writes.has(id)) await flushContentUpdate(core, id);
    const changes = await softDeleteNoteRows(core.adapter, core.deviceId, ids);
    progress?.onCommitted?.();
    await afterChanges(core, changes);
  });
}

async function cacheRefresh(core: StoreCore, label: string): Promise<void> {
  await runPostCommitStep(label, async () => {
    await refresh(core);
    pruneCache(core);
  });
}

export async function permanentlyDelete(core: StoreCore, id: string): Promise<void> {
  await purgeEntities(core.adapter, [id]);
  await cacheRefresh(core, 'notesStore.permanentlyDelete: cache refresh');
}

export function permanentlyDeleteNotes(core: StoreCore, ids: readonly string[], progress?: WriteProgress): Promise<void> {
  return runBulkWrite(core, async () => {
    await purgeEntities(core.adapter, ids);
    progress?.onCommitted?.();
    await cacheRefresh(core, 'notesStore.permanentlyDeleteNotes: cache refresh');
  });
}

export function emptyTrash(core: StoreCore, ids?: readonly string[], progress?: WriteProgress): Promise<number> {
  return runBulkWrite(core, async () => {
    const purged = ids === undefined ? await purgeTrash(core.adapter, { kind: 'note' }) : await purgeShownTrash(core.adapter, ids);
    progress?.onCommitted?.();
    await cacheRefresh(core, 'notesStore.emptyTrash: cache refresh');
    return purged.length;
  });
}

export function countTrashedNotes(core: StoreCore): Promise<number> {
  return countTrash(core.adapter, { kind: 'note' });
}

export async function pinWikiLinkTarget(core: StoreCore, sourceId: string, rawTitle: string, targetId: string): Promise<void> {
  await runInTransaction(core.adapter, (tx) => pinLinkTarget(tx, sourceId, rawTitle, targetId));
}
