// Leaving a note: when it stops being shown and is open nowhere else. Its text is flushed first;
// a note still empty and never changed is deleted for good; otherwise its pending membership
// (archive or pin) is applied. A note whose text has not reached the database (a write failed or
// newer text waits) is never discarded.
//
// A workspace that would close the last panel or tab of a note whose text is not stored is put in
// only after the user was asked and chose to lose the text (or the text got stored meanwhile); the
// text is dropped only as that workspace goes in. Otherwise nothing closes and the note stays in
// sight with its mark. A text the disk refuses just
// as its note is left (its last write was the leave's own) brings the note back into sight.

import { noteRef } from '../../domain/workspace/tabRef';
import type { Workspace } from '../../domain/workspace/types';
import { discardEmptyNote, getNote } from '../../feature/notes-crud/notesRepository';
import { isEmptyAndUnchanged } from '../../feature/notes-crud/untouchedEmptyNote';
import type { StoreCore } from './core';
import { dropFromCache, refresh } from './loading';
import { applyPendingMembership, dropUnstoredTexts, flushContentUpdate } from './saves';
import { refreshTitlesOf } from './titles';
import { askAboutUnstoredText } from './unstoredQuestion';
import { idsOfKind, installWorkspace, notesGoneBetween, notesGoneSince } from './workspaceInstall';

/** Deletes an untouched note this page leaves; its purge is this page's own doing. */
async function discardOwn(core: StoreCore, id: string): Promise<boolean> {
  core.discarding.add(id);
  try {
    return await discardEmptyNote(core.adapter, id);
  } finally {
    core.discarding.delete(id);
  }
}

/** Whether the note is shown in a group of this page or in a window of its own. */
function inSight(core: StoreCore, id: string): boolean {
  return idsOfKind(core.state.workspace, 'note').includes(id) || core.state.windowedNoteIdsSet.has(id);
}

/** A note left while its text could not be stored comes back as a tab, where its mark shows. */
function bringBack(core: StoreCore, id: string): void {
  if (core.singleMode || inSight(core, id)) return;
  core.actions
    .openTabRef(noteRef(id), 'backgroundTab', undefined, { promoteCurrent: false })
    .catch((err: unknown) => console.error('[notesStore] showing a note whose text is not stored failed', err));
}

async function leaveNote(core: StoreCore, id: string): Promise<void> {
  try {
    await flushContentUpdate(core, id);
  } catch (err) {
    if (!core.failedSaves.has(id)) throw err;
    // The text waits in this page and is written again by itself; the note shows that it does.
    console.warn('[notesStore] a note was left with its text not stored; it stays in sight', err);
    bringBack(core, id);
    return;
  }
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

/** The notes whose text is not stored that `next` would no longer show anywhere. */
function unstoredLeaving(core: StoreCore, previous: Workspace, next: Workspace): string[] {
  if (core.failedSaves.size === 0) return [];
  return notesGoneBetween(core, previous, next).filter((id) => core.failedSaves.has(id));
}

async function installAndLeave(core: StoreCore, previous: Workspace, next: Workspace): Promise<void> {
  installWorkspace(core, next);
  await leaveNotes(core, notesGoneSince(core, previous));
}

async function askThenApply(core: StoreCore, previous: Workspace, next: Workspace, unstored: readonly string[]): Promise<boolean> {
  const answer = await askAboutUnstoredText(core, 'panel', unstored);
  if (answer === 'keep') return false;
  // The workspace changed while the user was asked: this close is not put in over that change, and
  // the texts stay (with their retries and their marks).
  if (core.state.workspace !== previous) return false;
  // The close goes on: the texts the user chose to lose go with it.
  if (answer === 'discard') dropUnstoredTexts(core, unstored);
  await installAndLeave(core, previous, next);
  return true;
}

/**
 * Installs the workspace, then leaves the notes it no longer holds; answers whether it was put in.
 * Without a text not stored among the notes it closes, the workspace is in when this returns.
 */
export function applyWorkspace(core: StoreCore, next: Workspace): Promise<boolean> {
  const previous = core.state.workspace;
  const unstored = unstoredLeaving(core, previous, next);
  if (unstored.length > 0) return askThenApply(core, previous, next, unstored);
  return installAndLeave(core, previous, next).then(() => true);
}
