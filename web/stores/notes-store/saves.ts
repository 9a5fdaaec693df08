// Saving the editor's text: 500 ms after the last change of a note, and at the latest 2 s after its
// first change not yet handed to a write (however steadily the keys keep coming), or at once on a
// flush. Writes of one note run one after another; each stores the text (and its title and search
// row) alone, and the note's link rows follow in a transaction of their own (`linkCatchUp.ts`).
//
// A write that fails never loses the text: it goes back as the note's pending save (unless newer
// text arrived meanwhile), the note is marked as unstored (`unstoredNoteIds`, shown on its panel;
// it is never discarded as untouched), and it is written again by itself for as long as it is not
// stored: 1 s after the first failure, then 2 s, 4 s, 8 s and from then on 15 s apart
// (`retryDelayMs`), and at once when the window gains the focus (`retryUnstoredNow`); a new key, a
// flush, a leave or a window close writes it too. A write whose transaction the host rolled back
// (it ran no statement for too long, or its page went away) fails like any other. A run of
// failures of one note is reported once, through `onSaveFailed`, when a write the program started
// by itself fails for the third time in a row (the quick retries had their chance); a new run,
// after the text was stored, is reported again.
//
// A timed save made while the keys keep coming leaves the refresh of the note's entries (its card,
// its title entry) to the next pause in the typing: each such refresh renders the place and the
// panel again, tens of milliseconds at 100,000 notes, and on the keys that made frames of over
// 100 ms.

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
/** The wait before the first retry of a failed write; each next one waits twice as long, */
const SAVE_RETRY_FIRST_MS = 1000;
/** and never longer than this. */
const SAVE_RETRY_MAX_MS = 15_000;
/** The failures in a row after which a run of them is reported. */
const FAILURES_BEFORE_REPORT = 3;

/** How long a note's text waits after its `failures`-th failed write in a row: 1 s, 2 s, 4 s, 8 s, then 15 s. */
export function retryDelayMs(failures: number): number {
  const doublings = Math.min(Math.max(failures, 1) - 1, 4);
  return Math.min(SAVE_RETRY_MAX_MS, SAVE_RETRY_FIRST_MS * 2 ** doublings);
}

/** A failed database write of a note's text (as opposed to a failed refresh after it). */
class SaveFailure {
  constructor(readonly cause: unknown) {}
}

function clearTimers(timers: PendingSave['timers']): void {
  if (timers.kind === 'typing') {
    clearTimeout(timers.quiet);
    clearTimeout(timers.latest);
  } else {
    clearTimeout(timers.retry);
  }
}

function takePending(core: StoreCore, id: string): PendingSave | null {
  const pending = core.pendingSaves.get(id);
  if (pending === undefined) return null;
  clearTimers(pending.timers);
  core.pendingSaves.delete(id);
  return pending;
}

/** Tells the state which notes hold text a write failed to store, when that changed. */
function showUnstored(core: StoreCore): void {
  const ids = core.state.unstoredNoteIds;
  if (ids.size === core.failedSaves.size && [...ids].every((id) => core.failedSaves.has(id))) return;
  core.set({ unstoredNoteIds: new Set(core.failedSaves.keys()) });
}

/** A write of the note's text failed: one more in its run of failures. */
function countFailure(core: StoreCore, id: string, text: string, error: unknown): number {
  const run = core.failedSaves.get(id);
  if (run !== undefined) {
    run.lastError = error;
    run.text = text;
    return ++run.failures;
  }
  core.failedSaves.set(id, { failures: 1, reported: false, lastError: error, text });
  showUnstored(core);
  return 1;
}

/** The note's text is stored (or there is none to store any more): its run of failures ends. */
function endFailures(core: StoreCore, id: string): void {
  if (core.failedSaves.delete(id)) showUnstored(core);
}

/**
 * After a failed write: the text waits again, unless newer text already does (whose own timers
 * write it); what waits is written again after the run's retry delay.
 */
function putBack(core: StoreCore, id: string, content: string, failures: number): void {
  const waiting = core.pendingSaves.get(id);
  if (waiting !== undefined && waiting.timers.kind === 'typing') return;
  if (waiting !== undefined) clearTimers(waiting.timers);
  const retry = setTimeout(() => writeInBackground(core, id), retryDelayMs(failures));
  core.pendingSaves.set(id, { content: waiting?.content ?? content, timers: { kind: 'retry', retry } });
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
  core.writingTexts.set(id, content);
  try {
    saved = await updateNoteBody(core.adapter, core.deviceId, id, content);
  } catch (err) {
    core.writingTexts.delete(id);
    // A text the user chose to lose while this write was under way is not kept by its failure.
    if (!core.droppedWhileWriting.delete(id)) putBack(core, id, content, countFailure(core, id, content, err));
    throw new SaveFailure(err);
  }
  core.writingTexts.delete(id);
  core.droppedWhileWriting.delete(id);
  endFailures(core, id);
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

/**
 * A write the program started by itself (a timer's, a retry's, the focus's) failed: the first
 * failures of a run are only logged, the run is reported once it reaches `FAILURES_BEFORE_REPORT`,
 * and once only.
 */
function onBackgroundFailure(core: StoreCore, id: string, err: unknown): void {
  if (!(err instanceof SaveFailure)) {
    console.error('[notesStore] refresh after saving a note failed', err);
    return;
  }
  const run = core.failedSaves.get(id);
  if (run === undefined || run.reported || run.failures < FAILURES_BEFORE_REPORT) {
    console.warn('[notesStore] saving a note failed; it is written again', err.cause);
    return;
  }
  run.reported = true;
  core.options.onSaveFailed(id, err.cause);
}

/** Writes the note's waiting text now, on the program's own account (a timer, a retry, the focus). */
function writeInBackground(core: StoreCore, id: string): void {
  const pending = takePending(core, id);
  if (pending === null) return;
  chainWrite(core, id, String(pending.content), true).catch((err: unknown) => onBackgroundFailure(core, id, err));
}

/**
 * Writes at once the waiting text of every note (or of those of `only`) whose last write failed
 * and that has no write in flight (whose end brings its own retry): the window came back to the
 * user, and perhaps the disk with it, or a question waits on the text.
 */
export function retryUnstoredNow(core: StoreCore, only?: readonly string[]): void {
  for (const id of only ?? [...core.failedSaves.keys()]) {
    if (!core.failedSaves.has(id)) continue;
    if (core.writes.has(id)) continue;
    const pending = core.pendingSaves.get(id);
    if (pending !== undefined && pending.timers.kind === 'retry') writeInBackground(core, id);
  }
}

/**
 * Flushes the note's text as a blur of its editor does: at once, and a failure is the program's
 * to retry and report (once per run), not the caller's.
 */
export function saveNow(core: StoreCore, id: string): void {
  flush(core, id).catch((err: unknown) => onBackgroundFailure(core, id, err));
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
  // A retry's wait gives way to the typing's: the new text is written as typed text is.
  let latest: ReturnType<typeof setTimeout> | null = null;
  if (previous?.kind === 'typing') {
    clearTimeout(previous.quiet);
    latest = previous.latest;
  } else if (previous !== null) {
    clearTimeout(previous.retry);
  }
  const quiet = setTimeout(() => writeInBackground(core, id), SAVE_DELAY_MS);
  latest ??= setTimeout(() => writeInBackground(core, id), SAVE_MAX_WAIT_MS);
  core.pendingSaves.set(id, { content, timers: { kind: 'typing', quiet, latest } });
}

/**
 * Writes the note's pending text at once; without one, waits for its write in flight and writes
 * again whatever that write put back; then refreshes the note's entries when a timed save left
 * them for a pause in the typing, or waits for that refresh when a pause has begun it. Rejects
 * with the write's failure. The note's link rows follow the text on their own: a flush never
 * waits for them.
 */
export async function flushContentUpdate(core: StoreCore, id: string): Promise<void> {
  await unwrapped(flush(core, id));
}

/** `flushContentUpdate`, a failed write rejecting with its `SaveFailure`. */
async function flush(core: StoreCore, id: string): Promise<void> {
  await writePending(core, id);
  // A timed save's refresh that waits for a pause in the typing is done now; one that has begun
  // in a pause is waited for.
  if (core.placeAfterTyping.delete(id)) await refreshAfterSave(core, [id]);
  else await refreshedLater(core.placeAfterTyping, id);
}

/**
 * Writes the note's waiting text, or follows its writes in flight until the text is stored or a
 * write of this flush's own fails. What a failed write puts back may be taken by another writer
 * waiting on the same write (a blur's save, a second flush, a focus's retry): its write is
 * followed in turn, so a flush is never done while the text is not stored.
 */
async function writePending(core: StoreCore, id: string): Promise<void> {
  for (;;) {
    const pending = takePending(core, id);
    if (pending !== null) {
      await chainWrite(core, id, String(pending.content));
      return;
    }
    const inFlight = core.writes.get(id);
    if (inFlight === undefined) return;
    await inFlight.catch(() => undefined);
  }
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

/** The text of the note that waits to be written (the newest), or that its last failed write tried to store. */
export function unstoredTextOf(core: StoreCore, id: string): string | null {
  const pending = core.pendingSaves.get(id);
  if (pending !== undefined) return String(pending.content);
  return core.failedSaves.get(id)?.text ?? null;
}

/**
 * Every text of this page not known to be stored, newest first for each note: waiting to be
 * written, being written now, or refused by its last write. What an exit without asking keeps.
 */
export function textsNotStored(core: StoreCore): { id: string; text: string }[] {
  const ids = new Set([...core.pendingSaves.keys(), ...core.writingTexts.keys(), ...core.failedSaves.keys()]);
  const out: { id: string; text: string }[] = [];
  for (const id of ids) {
    if (core.droppedWhileWriting.has(id) && !core.pendingSaves.has(id)) continue;
    const text = core.pendingSaves.get(id)?.content ?? core.writingTexts.get(id) ?? core.failedSaves.get(id)?.text;
    if (text !== undefined) out.push({ id, text: String(text) });
  }
  return out;
}

/**
 * The user chose to lose the notes' texts that are not stored, and the close that asked goes on:
 * nothing of them is written any more, and a write of them under way keeps nothing when it fails.
 * A text stored since the answer is no longer the user's to lose: whatever waits of it stays.
 */
export function dropUnstoredTexts(core: StoreCore, ids: Iterable<string>): void {
  for (const id of ids) {
    if (!core.failedSaves.has(id)) continue;
    takePending(core, id);
    if (core.writes.has(id)) core.droppedWhileWriting.add(id);
    endFailures(core, id);
  }
}

/** Forgets everything pending for notes that are gone for good. */
export function dropSavesOf(core: StoreCore, ids: Iterable<string>): void {
  for (const id of ids) {
    takePending(core, id);
    endFailures(core, id);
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
