// How the store follows changes: this page's own commits, and the change events of other windows
// ("notes-changed", "tags-changed"; the page's own label is ignored). Ids from other windows are
// kept only when they are non-empty texts, and reach the database only as bound parameters.
// Handlers never throw: their failures are logged.

import { onNotesChanged, onTagsChanged, type NotesChangedPayload } from '../../domain/db/changeEvents';
import { onCommittedChanges, type CommittedChanges } from '../../domain/db/transaction';
import { allTabs, groupHolding } from '../../domain/workspace/access';
import { removeTabFromGroup } from '../../domain/workspace/closeOps';
import { forgetInHistory } from '../../domain/workspace/tabOps';
import type { Workspace } from '../../domain/workspace/types';
import type { StoreCore } from './core';
import { followTagChange, placeChangedNotes } from './inPlace';
import { dropFromCache, pruneCache, refresh, waitForQuiet } from './loading';
import { dropSavesOf } from './saves';
import { refreshTitlesOf } from './titles';
import { installWorkspace } from './workspaceInstall';

function raiseLinkGraph(core: StoreCore): void {
  core.set({ linkGraphVersion: core.state.linkGraphVersion + 1 });
}

/** The non-empty texts of a list from another window, each once. */
function idList(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  return [...new Set(value.filter((id): id is string => typeof id === 'string' && id !== ''))];
}

/** The workspace without any tab (closed by the model's rules) or history entry of the ids. */
function withoutIds(workspace: Workspace, gone: ReadonlySet<string>): Workspace {
  let next = workspace;
  for (const tab of allTabs(workspace)) {
    if (!gone.has(tab.id)) continue;
    const holder = groupHolding(next, tab);
    if (holder !== null) next = removeTabFromGroup(next, holder.id, tab);
  }
  for (const group of next.groups) {
    for (const entry of group.history.stack) if (gone.has(entry.id)) next = forgetInHistory(next, group.id, entry);
  }
  return next;
}

/** Purged ids: pending saves dropped, tabs and history entries removed, a vanished single entity reported. */
function handlePurged(core: StoreCore, ids: readonly string[]): void {
  if (ids.length === 0) return;
  const gone = new Set(ids);
  dropSavesOf(core, gone);
  installWorkspace(core, withoutIds(core.state.workspace, gone));
  dropFromCache(core, ids);
  if (core.singleMode && core.singleRef !== null && gone.has(core.singleRef.id)) {
    const ownDiscard = core.discarding.has(core.singleRef.id);
    core.singleRef = null;
    // A window that discards its own untouched note is closing already.
    if (!ownDiscard) core.options.onSingleNoteGone();
  }
}

async function reloadAfterTags(core: StoreCore): Promise<void> {
  if (core.singleMode) return;
  if (await followTagChange(core)) return;
  await refresh(core);
}

function followTags(core: StoreCore): void {
  reloadAfterTags(core).catch((err: unknown) => console.error('[notesStore] reload after a tags change failed', err));
}

function onOwnCommit(core: StoreCore, changes: CommittedChanges): void {
  if (changes.linksChanged) raiseLinkGraph(core);
  if (changes.purged !== undefined) handlePurged(core, changes.purged);
  if (changes.tagsChanged) followTags(core);
}

async function refreshThenPrune(core: StoreCore): Promise<void> {
  await refresh(core);
  await waitForQuiet(core);
  pruneCache(core);
}

/** Another window changed notes: re-read what this window shows of them. */
async function onForeignNotesChange(core: StoreCore, payload: NotesChangedPayload): Promise<void> {
  if (payload.linksChanged === true) raiseLinkGraph(core);
  handlePurged(core, idList(payload.purged));
  const modified = idList(payload.modified);
  const membership = idList(payload.membership);
  if (modified.length === 0 && membership.length === 0) return;
  const ids = [...new Set([...modified, ...membership])];
  const titles = refreshTitlesOf(core, ids);
  const shown = new Set([...allTabs(core.state.workspace).map((tab) => tab.id), ...core.state.windowedRefs.map((ref) => ref.id)]);
  const listed = new Set(core.state.notes.map((note) => note.id));
  const known = (id: string) => shown.has(id) || listed.has(id);
  if (core.singleMode && !ids.some(known)) {
    await titles;
    return;
  }
  const changedKnown = modified.filter(known);
  if (membership.length === 0 && changedKnown.length > 0 && (await placeChangedNotes(core, changedKnown))) {
    // A note typed in another window: its record in place, never the whole list per save.
  } else if (membership.length > 0 || core.searchActive || changedKnown.length > 0) {
    await refreshThenPrune(core);
  } else if (!core.idle) {
    await waitForQuiet(core);
    await refreshThenPrune(core);
  } else {
    pruneCache(core);
  }
  await titles;
}

/** Subscribes the store to its page's commits and to other windows' change events, for the page's lifetime. */
export function followChanges(core: StoreCore): void {
  const changed = () => {
    core.dataVersion += 1;
  };
  onCommittedChanges(core.adapter, (changes) => {
    changed();
    onOwnCommit(core, changes);
  });
  onTagsChanged(core.adapter, () => {
    changed();
    followTags(core);
  });
  onNotesChanged(core.adapter, (payload) => {
    changed();
    onForeignNotesChange(core, payload).catch((err: unknown) =>
      console.error('[notesStore] refresh after a foreign notes change failed', err),
    );
  });
}
