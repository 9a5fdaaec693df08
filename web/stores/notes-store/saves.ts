// Saving the editor's text: 500 ms after the last change of a note, and at the latest 2 s after its
// first change not yet handed to a write (however steadily the keys keep coming), or at once on a
// flush. Writes
// of one note run one after another; each stores the text (and its title and search row) alone,
// and the note's link rows follow in a transaction of their own (`linkCatchUp.ts`). A write that
// fails never loses the text: it goes back as the note's pending save (unless newer text arrived
// meanwhile), the note is marked as failed (so it is never discarded as untouched), and it is
// written again a second later, up to two times; after that the next edit, flush, leave or window
// close writes it again. A timer-started write that failed with no such retry left is reported
// through `onSaveFailed`. A timed save made while the keys keep coming leaves the refresh of the
// note's entries (its card, its title entry) to the next pause in the typing: each such refresh
// renders the place and the panel again, tens of milliseconds at 100,000 notes, and on the keys
// that made frames of over 100 ms.

import { clearPreview } from '../../domain/workspace/tabOps';
import { updateNoteBody, warmNoteContentUpdate, type SavedBody } from '../../feature/notes-crud/notesRepository';
import { refreshAfterSave, refreshedLater, refreshLater } from './afterWrite';
import { placeChangedNotes } from './inPlace';
import { waitForQuiet } from './loading';
import { TYPING_PAUSE_MS, typingPaused } from './typing';
import type { PendingSave, StoreCore } from './core';
import { catchUpLinks } from './linkCatchUp';
import { installWorkspace } from './workspaceInstall';
import type { NoteText, PendingMembership } from './types';

const SAVE_DELAY_MS = 500;
/** The longest a change waits while changes keep coming. */
const SAVE_MAX_WAIT_MS = 2000;
/** A failed write of a note's text is written again after this long, */
const SAVE_RETRY_DELAY_MS = 1000;
/** this many times in a row before the failure is reported. */
const SAVE_RETRIES = 2;

/** A failed database write of a note's text (as opposed to a failed refresh after it). */
class SaveFailure {
  constructor(
    readonly cause: unknown,
    /** Whether the text is written again by itself. */
    readonly retrying: boolean,
  ) {}
}

function takePending(core: StoreCore, id: string): PendingSave | null {
  const pending = core.pendingSaves.get(id);
  if (pending === undefined) return null;
  if (pending.timers !== null) {
    clearTimeout(pending.timers.quiet);
    clearTimeout(pending.timers.latest);
  }
  core.pendingSaves.delete(id);
  return pending;
}

/**
 * After a failed write: the text waits again, unless newer text already does; with `retrying`,
 * what waits is written again after `SAVE_RETRY_DELAY_MS` unless its own timers come first.
 */
function putBack(core: StoreCore, id: string, content: string, retrying: boolean): void {
  const waiting = core.pendingSaves.get(id);
  if (waiting !== undefined && waiting.timers !== null) return;
  let timers: PendingSave['timers'] = null;
  if (retrying) {
    const retry = setTimeout(() => onTimer(core, id), SAVE_RETRY_DELAY_MS);
    timers = { quiet: retry, latest: retry };
  }
  core.pendingSaves.set(id, { content: waiting?.content ?? content, timers });
}

/** Applies a note's pending membership (archive or pin) once; it stays registered when that fails. */
export async function applyPendingMembership(core: StoreCore, id: string): Promise<boolean> {
  const membership = core.pendingMemberships.get(id);
  if (membership === undefined) return false;
  core.pendingMemberships.delete(id);
  try {
    if (membership === 'archive') await core.actions.setArchived(id, true);
    else await core.actions.setPinned(id, true);
  } catch (err) {
    if (!core.pendingMemberships.has(id)) core.pendingMemberships.set(id, membership);
    throw err;
  }
  return true;
}

async function writeOnce(core: StoreCore, id: string, content: string, timed: boolean): Promise<void> {
  let saved: SavedBody | null;
  try {
    saved = await updateNoteBody(core.adapter, core.deviceId, id, content);
  } catch (err) {
    const failures = (core.failedSaves.get(id) ?? 0) + 1;
    core.failedSaves.set(id, failures);
    const retrying = failures <= SAVE_RETRIES;
    putBack(core, id, content, retrying);
    throw new SaveFailure(err, retrying);
  }
  core.failedSaves.delete(id);
  if (saved !== null) catchUpLinks(core, id, saved);
  if (await applyPendingMembership(core, id)) return;
  if (timed && performance.now() - core.typedAt < TYPING_PAUSE_MS)
    refreshLater(core, core.placeAfterTyping, [id], () => typingPaused(core), 'refreshing saved notes after a pause in the typing failed');
  else await refreshAfterSave(core, [id]);
}

/** Chains the write after the note's previous write, whatever its outcome; `timed`: started by a timer. */
function chainWrite(core: StoreCore, id: string, content: string, timed = false): Promise<void> {
  const previous = core.writes.get(id) ?? Promise.resolve();
  const run = previous.catch(() => undefined).then(() => writeOnce(core, id, content, timed));
  core.writes.set(id, run);
  const clear = () => {
    if (core.writes.get(id) === run) core.writes.delete(id);
  };
  run.then(clear, clear);
  return run;
}

async function unwrapped(write: Promise<void>): Promise<void> {
  try {
    await write;
  } catch (err) {
    throw err instanceof SaveFailure ? err.cause : err;
  }
}

function onTimer(core: StoreCore, id: string): void {
  const pending = takePending(core, id);
  if (pending === null) return;
  chainWrite(core, id, String(pending.content), true).catch((err: unknown) => {
    if (err instanceof SaveFailure && err.retrying) console.warn('[notesStore] saving a note failed; it is written again', err.cause);
    else if (err instanceof SaveFailure) core.options.onSaveFailed(id, err.cause);
    else console.error('[notesStore] refresh after saving a note failed', err);
  });
}

export function queueContentUpdate(core: StoreCore, id: string, content: NoteText): void {
  if (core.options.getTabsEnabled()) {
    let workspace = core.state.workspace;
    for (const group of workspace.groups) {
      if (group.previewTabId?.kind === 'note' && group.previewTabId.id === id) workspace = clearPreview(workspace, group.id);
    }
    installWorkspace(core, workspace);
  }
  core.typedAt = performance.now();
  const previous = core.pendingSaves.get(id)?.timers ?? null;
  if (previous !== null) clearTimeout(previous.quiet);
  const quiet = setTimeout(() => onTimer(core, id), SAVE_DELAY_MS);
  const latest = previous?.latest ?? setTimeout(() => onTimer(core, id), SAVE_MAX_WAIT_MS);
  core.pendingSaves.set(id, { content, timers: { quiet, latest } });
}

/**
 * Writes the note's pending text at once; without one, waits for its write in flight and writes
 * again whatever that write put back; then refreshes the note's entries when a timed save left
 * them for a pause in the typing, or waits for that refresh when a pause has begun it. Rejects
 * with the write's failure. The note's link rows follow the text on their own: a flush never
 * waits for them.
 */
export async function flushContentUpdate(core: StoreCore, id: string): Promise<void> {
  await writePending(core, id);
  // A timed save's refresh that waits for a pause in the typing is done now; one that has begun
  // in a pause is waited for.
  if (core.placeAfterTyping.delete(id)) await refreshAfterSave(core, [id]);
  else await refreshedLater(core.placeAfterTyping, id);
}

async function writePending(core: StoreCore, id: string): Promise<void> {
  const pending = takePending(core, id);
  if (pending !== null) {
    await unwrapped(chainWrite(core, id, String(pending.content)));
    return;
  }
  const inFlight = core.writes.get(id);
  if (inFlight === undefined) return;
  await inFlight.catch(() => undefined);
  const putBackText = takePending(core, id);
  if (putBackText !== null) await unwrapped(chainWrite(core, id, String(putBackText.content)));
}

/** Flushes every note with pending text or a write in flight; rejects with the first failure after trying all. */
export async function flushAllContentUpdates(core: StoreCore): Promise<void> {
  const ids = [...new Set([...core.pendingSaves.keys(), ...core.writes.keys()])];
  const results = await Promise.allSettled(ids.map((id) => flushContentUpdate(core, id)));
  const failed = results.find((result): result is PromiseRejectedResult => result.status === 'rejected');
  if (failed !== undefined) throw failed.reason;
}

export function registerPendingMembership(core: StoreCore, id: string, kind: PendingMembership): void {
  core.pendingMemberships.set(id, kind);
}

/** Forgets everything pending for notes that are gone for good. */
export function dropSavesOf(core: StoreCore, ids: Iterable<string>): void {
  for (const id of ids) {
    takePending(core, id);
    core.failedSaves.delete(id);
    core.pendingMemberships.delete(id);
  }
}

/** The stores whose saves have been readied (`warmSaves`). */
const warmed = new WeakSet<StoreCore>();

/**
 * Readies a store's first save once, with a note the editor has opened: the save's scan and
 * statement (`warmNoteContentUpdate`), then, once the list is in, the re-read that follows a save
 * (the note's record read and put in its place, a no-op while it is unchanged), skipped while the
 * note has text on its way. The first key then finds the code of its save compiled and its worker
 * started. Nothing here reads the whole list: a list still being read is waited for.
 */
export async function warmSaves(core: StoreCore, id: string): Promise<void> {
  if (warmed.has(core)) return;
  warmed.add(core);
  await warmNoteContentUpdate(core.adapter, id);
  await waitForQuiet(core);
  if (!core.pendingSaves.has(id) && !core.writes.has(id)) await placeChangedNotes(core, [id]);
}
