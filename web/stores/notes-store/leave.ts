// Leaving a note: when it stops being shown and is open nowhere else. Its text is flushed first;
// a note still empty and never changed is deleted for good; otherwise its pending membership
// (archive or pin) is applied. A note whose text has not reached the database (a write failed or
// newer text waits) is never discarded.

import type { Workspace } from '../../domain/workspace/types';
import { discardEmptyNote, getNote } from '../../feature/notes-crud/notesRepository';
import { isEmptyAndUnchanged } from '../../feature/notes-crud/untouchedEmptyNote';
import type { StoreCore } from './core';
import { dropFromCache, refresh } from './loading';
import { applyPendingMembership, flushContentUpdate } from './saves';
import { refreshTitlesOf } from './titles';
import { installWorkspace, notesGoneSince } from './workspaceInstall';

/** Deletes an untouched note this page leaves; its purge is this page's own doing. */
async function discardOwn(core: StoreCore, id: string): Promise<boolean> {
  core.discarding.add(id);
  try {
    return await discardEmptyNote(core.adapter, id);
  } finally {
    core.discarding.delete(id);
  }
}

async function leaveNote(core: StoreCore, id: string): Promise<void> {
  await flushContentUpdate(core, id);
  if (core.pendingSaves.has(id) || core.failedSaves.has(id)) return;
  const note = await getNote(core.adapter, id);
  if (note !== null && isEmptyAndUnchanged(note) && (await discardOwn(core, id))) {
    core.pendingMemberships.delete(id);
    // An untouched empty note is in no list and no count: only a list that still shows it (read
    // while it had text) is read again.
    if (core.state.notes.some((note) => note.id === id)) await refresh(core);
    await refreshTitlesOf(core, [id]);
    dropFromCache(core, [id]);
    return;
  }
  if (note !== null && !note.isDeleted) await applyPendingMembership(core, id);
  core.pendingMemberships.delete(id);
}

/** Leaves each note; every one is tried, the first failure is rethrown. */
export async function leaveNotes(core: StoreCore, ids: readonly string[]): Promise<void> {
  let failure: { error: unknown } | null = null;
  for (const id of ids) {
    try {
      await leaveNote(core, id);
    } catch (error) {
      failure ??= { error };
    }
  }
  if (failure !== null) throw failure.error;
}

/** Installs the workspace, then leaves the notes it no longer holds. */
export async function applyWorkspace(core: StoreCore, next: Workspace): Promise<void> {
  const previous = core.state.workspace;
  installWorkspace(core, next);
  await leaveNotes(core, notesGoneSince(core, previous));
}
