// The events between windows about satellite windows, as every notes store follows them. Payloads
// are read by the windows module's readers, which refuse malformed refs and unsafe ids.

import { groupHolding } from '../../domain/workspace/access';
import { noteRef, sameTab } from '../../domain/workspace/tabRef';
import type { TabRef } from '../../domain/workspace/types';
import {
  ACTIVATE_MAIN_TAB_EVENT,
  MAIN_WINDOW_OPEN_NOTES_EVENT,
  MAIN_WINDOW_OPEN_NOTES_REQUEST_EVENT,
  WINDOW_FOCUS_EVENT,
  WINDOW_DESTROYED_EVENT,
  WINDOW_PRESENCE_EVENT,
  readActivateMainTab,
  readMainWindowOpenNotes,
  readWindowFocus,
  readWindowPresence,
} from '../../feature/windows/events';
import { refFromWindowLabel } from '../../feature/windows/labels';
import type { StoreCore } from './core';
import { refresh } from './loading';
import { keepIds } from './sharing';
import { applyPresence, touchMru } from './windowEntries';
import { announceOpenNotes } from './workspaceInstall';

function onPresence(core: StoreCore, payload: unknown): void {
  const presence = readWindowPresence(payload);
  if (presence === null) return;
  applyPresence(core, presence.ref, presence.stage);
  touchMru(core, presence.ref, presence.stage === 'closed');
  if (presence.ref.kind === 'note' && core.state.view === 'windows' && !core.singleMode) {
    refresh(core).catch((err: unknown) => console.error('[notesStore] refresh of the windows place failed', err));
  }
  if (presence.stage === 'open') confirmOpen(core, presence.ref);
}

/**
 * An "open" comes from the page that made or focused the window, a "closed" from the window's own
 * page or the host, so the two can arrive in either order: a window closed by another page (to make
 * room under the ceiling of open windows) right after its "open" was sent is gone before that
 * "open" arrives, and nothing would ever take its entry away. The host's list settles it; an entry
 * changed meanwhile is left to the events that changed it.
 */
function confirmOpen(core: StoreCore, ref: TabRef): void {
  const entry = core.state.windowedEntries.find((e) => sameTab(e.ref, ref));
  let label: string;
  try {
    label = core.options.windows.windowLabelOf(ref);
  } catch {
    return;
  }
  core.options.windows.windowExists(label).then(
    (exists) => {
      if (exists || core.state.windowedEntries.find((e) => sameTab(e.ref, ref)) !== entry) return;
      onPresence(core, { ref, stage: 'closed' });
    },
    (err: unknown) => console.error(`[notesStore] checking the window ${label} failed`, err),
  );
}

/**
 * The host's word that a window is gone. A satellite page announces its own closing, but a window
 * destroyed before its page could (closed to make room while its page was still loading, or a
 * page that did not answer its close request in time) would otherwise stay listed for good.
 */
function onWindowDestroyed(core: StoreCore, payload: unknown): void {
  const label = typeof payload === 'object' && payload !== null ? (payload as Record<string, unknown>)['label'] : undefined;
  if (typeof label !== 'string') return;
  const ref = refFromWindowLabel(label);
  if (ref === null) return;
  onPresence(core, { ref, stage: 'closed' });
}

function onFocus(core: StoreCore, payload: unknown): void {
  const focus = readWindowFocus(payload);
  if (focus === null) return;
  touchMru(core, focus.ref);
  announceOpenNotes(core, true);
}

function onMainWindowOpenNotes(core: StoreCore, payload: unknown): void {
  const notes = readMainWindowOpenNotes(payload);
  if (notes === null) return;
  core.set({ mainWindowOpenNoteIds: keepIds(core.state.mainWindowOpenNoteIds, notes.openNoteIds) });
}

function onActivateMainTab(core: StoreCore, payload: unknown): void {
  if (!core.isMainWindow) return;
  const request = readActivateMainTab(payload);
  if (request === null) return;
  const ref = noteRef(request.noteId);
  const holder = groupHolding(core.state.workspace, ref);
  if (holder === null) return;
  core.actions.openTabRef(ref, 'preview', holder.id).catch((err: unknown) => core.options.onActivateMainTabFailed(err));
}

/** Subscribes for the page's lifetime. */
export function followWindowEvents(core: StoreCore): void {
  const { adapter } = core;
  adapter.onEvent(WINDOW_PRESENCE_EVENT, (payload) => onPresence(core, payload));
  adapter.onEvent(WINDOW_DESTROYED_EVENT, (payload) => onWindowDestroyed(core, payload));
  adapter.onEvent(WINDOW_FOCUS_EVENT, (payload) => onFocus(core, payload));
  adapter.onEvent(MAIN_WINDOW_OPEN_NOTES_EVENT, (payload) => onMainWindowOpenNotes(core, payload));
  adapter.onEvent(MAIN_WINDOW_OPEN_NOTES_REQUEST_EVENT, () => announceOpenNotes(core, true));
  adapter.onEvent(ACTIVATE_MAIN_TAB_EVENT, (payload) => onActivateMainTab(core, payload));
}
