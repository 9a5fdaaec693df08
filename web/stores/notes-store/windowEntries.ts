// The satellite windows this page knows of, their most-recently-used order, and the focus of an
// entity's window.

import { containsTab, sameTab } from '../../domain/workspace/tabRef';
import type { TabRef } from '../../domain/workspace/types';
import type { StoreCore } from './core';
import { deriveWindowed } from './derived';
import { keepRefs } from './sharing';
import type { WindowedEntry, WindowPresenceStage } from './types';
import { announceOpenNotes } from './workspaceInstall';

/** A stale "pending" entry (the window never reported) is dropped after this long. */
export const PENDING_WINDOW_STALE_MS = 5000;

export function commitWindowedEntries(core: StoreCore, entries: readonly WindowedEntry[]): void {
  if (entries === core.state.windowedEntries) return;
  core.set(deriveWindowed(core.state, entries));
  announceOpenNotes(core);
}

/** "closed" removes the entry; "pending" adds one when absent; "open" adds one or turns a pending one open. */
export function applyPresence(core: StoreCore, ref: TabRef, stage: WindowPresenceStage): void {
  const entries = core.state.windowedEntries;
  const index = entries.findIndex((entry) => sameTab(entry.ref, ref));
  const known = entries[index];
  if (stage === 'closed') {
    if (known !== undefined)
      commitWindowedEntries(
        core,
        entries.filter((_, i) => i !== index),
      );
    return;
  }
  if (stage === 'pending') {
    if (known === undefined) commitWindowedEntries(core, [...entries, { ref, stage: 'pending', pendingSince: core.options.now() }]);
    return;
  }
  if (known === undefined) commitWindowedEntries(core, [...entries, { ref, stage: 'open', pendingSince: null }]);
  else if (known.stage === 'pending')
    commitWindowedEntries(
      core,
      entries.map((entry, i) => (i === index ? { ref: entry.ref, stage: 'open', pendingSince: null } : entry)),
    );
}

export function markWindowPending(core: StoreCore, ref: TabRef): void {
  applyPresence(core, ref, 'pending');
}

/** Removes the entry and tells every window that its window is closed. */
export function dropWindowEntry(core: StoreCore, ref: TabRef): void {
  applyPresence(core, ref, 'closed');
  core.options.windows
    .emitWindowPresence(core.adapter, ref, 'closed')
    .catch((err: unknown) => console.error('[notesStore] window-presence closed failed', err));
}

/** Moves the ref to the front of the MRU order, or removes it. */
export function touchMru(core: StoreCore, ref: TabRef, remove = false): void {
  const rest = core.state.satelliteMruOrder.filter((entry) => !sameTab(entry, ref));
  const next = remove ? rest : [ref, ...rest];
  core.set({ satelliteMruOrder: keepRefs(core.state.satelliteMruOrder, next) });
}

/** Focuses the entity's window when it exists; an id no window could carry has none. */
export async function focusWindowOf(core: StoreCore, ref: TabRef): Promise<boolean> {
  let label: string;
  try {
    label = core.options.windows.windowLabelOf(ref);
  } catch {
    return false;
  }
  try {
    return await core.adapter.focusWindowIfExists(label);
  } catch (err) {
    console.error('[notesStore] focusing a satellite window failed', err);
    return false;
  }
}

export function isWindowed(core: StoreCore, ref: TabRef): boolean {
  return containsTab(core.state.windowedRefs, ref);
}
