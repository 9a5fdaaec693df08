// Builds a page's notes store: its state, its actions over the store's parts, and its listeners
// (this page's commits, other windows' change events and the satellite-window events), which live
// as long as the page.

import { initialWorkspace } from '../../domain/workspace/create';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { emitWindowPresence } from '../../feature/windows/presence';
import { windowExists } from '../../feature/windows/hostWindows';
import { refFromWindowLabel, windowLabelOf } from '../../feature/windows/labels';
import { followChanges } from './changeEvents';
import { closeAllTabs, closeDrawingTab, closeGroup, closeTabsByRefs, collapseTabsToActive } from './closeWithGate';
import { createCore, type ResolvedOptions, type StoreCore } from './core';
import * as data from './dataActions';
import { initialNotesState } from './derived';
import { leaveNotes } from './leave';
import { getBacklinkCount, getBacklinks, getLinkTargets, getOutgoingLinkCount, getOutgoingLinks } from './links';
import { refresh, waitForQuiet } from './loading';
import { cardsShow } from './cardsShown';
import { noteRecordsOf, showNotePreviews } from './previews';
import { showNoteSnippets } from './snippets';
import { openTabRef } from './openTabRef';
import { linkCatchUpsSettled } from './linkCatchUp';
import {
  dropUnstoredTexts,
  flushAllContentUpdates,
  flushContentUpdate,
  queueContentUpdate,
  registerPendingMembership,
  retryUnstoredNow,
  saveNow,
  warmSaves,
} from './saves';
import { notifySaveFailed } from './saveFailureNotice';
import { answerUnstoredQuestion, askAboutUnstoredText, textsNotStoredWithTitles, unstoredTextsOf } from './unstoredQuestion';
import { acquireNoteTitles, releaseNoteTitles } from './titles';
import type { NotesActions, NotesStore, NotesStoreOptions } from './types';
import { openSingleEntity, openSingleNote, setSearchQuery, setView, showView } from './viewActions';
import { commitWindowedEntries, dropWindowEntry, markWindowPending } from './windowEntries';
import {
  markDrawingHandoff,
  popOutDrawing,
  popOutNote,
  receiveEntityHandoff,
  stageDrawingPickup,
  takeDrawingPickup,
} from './windowActions';
import { followWindowEvents } from './windowEvents';
import * as ws from './workspaceActions';
import { noteRef, drawingRef } from '../../domain/workspace/tabRef';

function resolveOptions(options: NotesStoreOptions): ResolvedOptions {
  return {
    getTabsEnabled: options.getTabsEnabled ?? (() => false),
    assertInvariants: options.assertInvariants ?? false,
    confirmClosingTabs: options.confirmClosingTabs ?? (() => Promise.resolve({ verdict: 'proceed', parked: [], refused: [] })),
    confirmReplacingTab: options.confirmReplacingTab ?? (() => Promise.resolve('proceed')),
    onDrawingClosed: options.onDrawingClosed ?? (() => undefined),
    onSingleNoteGone: options.onSingleNoteGone ?? (() => undefined),
    onActivateMainTabFailed:
      options.onActivateMainTabFailed ?? ((err: unknown) => console.error('[notesStore] activate-main-tab: activation tail failed', err)),
    drawingsEnabled: options.drawingsEnabled ?? (() => true),
    onDrawingsSectionOff: options.onDrawingsSectionOff ?? (() => undefined),
    now: options.now ?? (() => Date.now()),
    openNoteWindow: options.openNoteWindow ?? null,
    onSaveFailed: options.onSaveFailed ?? notifySaveFailed,
    windows: {
      windowLabelOf: options.windows?.windowLabelOf ?? windowLabelOf,
      emitWindowPresence: options.windows?.emitWindowPresence ?? emitWindowPresence,
      windowExists: options.windows?.windowExists ?? windowExists,
    },
  };
}

/**
 * The close path of a window: every pending text written, then the notes shown in groups left, then
 * the link rows that follow the stored texts written.
 */
async function flushOpenNote(core: StoreCore): Promise<void> {
  let failure: { error: unknown } | null = null;
  try {
    await flushAllContentUpdates(core);
  } catch (error) {
    failure = { error };
  }
  const shown = [...core.state.visibleNoteIdsSet];
  try {
    await leaveNotes(core, shown);
  } catch (error) {
    failure ??= { error };
  }
  if (failure !== null) throw failure.error;
  // Every text is stored by now; the link rows that follow them are written before the window goes.
  await linkCatchUpsSettled(core);
}

function actionsOf(core: StoreCore): NotesActions {
  return {
    setView: (view) => setView(core, view),
    showView: (view) => showView(core, view),
    setSearchQuery: (view, queryText, exactMatch, options) => setSearchQuery(core, view, queryText, exactMatch, options),
    refresh: () => refresh(core),
    openSingleNote: (id) => openSingleNote(core, id),
    openSingleEntity: (ref) => openSingleEntity(core, ref),

    showNotePreviews: (ids) => {
      const leave = cardsShow(core, ids);
      showNotePreviews(core, ids);
      showNoteSnippets(core, ids);
      return leave;
    },
    noteRecordsOf: (ids) => noteRecordsOf(core, ids),

    acquireNoteTitles: () => acquireNoteTitles(core),
    releaseNoteTitles: () => releaseNoteTitles(core),

    queueContentUpdate: (id, content) => queueContentUpdate(core, id, content),
    flushContentUpdate: (id) => flushContentUpdate(core, id),
    saveNow: (id) => saveNow(core, id),
    retryUnstoredNow: () => retryUnstoredNow(core),
    warmSaves: (id) => warmSaves(core, id),
    flushAllContentUpdates: () => flushAllContentUpdates(core),
    flushOpenNote: () => flushOpenNote(core),
    registerPendingMembership: (id, kind) => registerPendingMembership(core, id, kind),
    askAboutUnstoredText: (kind, ids) => askAboutUnstoredText(core, kind, ids),
    answerUnstoredQuestion: (questionId, answer) => answerUnstoredQuestion(core, questionId, answer),
    dropUnstoredTexts: (ids) => dropUnstoredTexts(core, ids),
    unstoredTextsOf: (ids) => unstoredTextsOf(core, ids),
    textsNotStored: () => textsNotStoredWithTitles(core),

    createNote: (input) => data.createNote(core, input),
    createNoteInGroup: (groupId) => data.createNoteInGroup(core, groupId),
    setPinned: (id, pinned) => data.setPinned(core, id, pinned),
    setArchived: (id, archived) => data.setArchived(core, id, archived),
    setColor: (id, color) => data.setColor(core, id, color),
    softDelete: (id) => data.softDelete(core, id),
    restore: (id) => data.restore(core, id),
    reorderNote: (id, beforeId, afterId) => data.reorderNote(core, id, beforeId, afterId),
    setNotesPinned: (ids, pinned) => data.setNotesPinned(core, ids, pinned),
    setNotesArchived: (ids, archived) => data.setNotesArchived(core, ids, archived),
    restoreNotes: (ids) => data.restoreNotes(core, ids),
    softDeleteNotes: (ids, progress) => data.softDeleteNotes(core, ids, progress),
    permanentlyDelete: (id) => data.permanentlyDelete(core, id),
    permanentlyDeleteNotes: (ids, progress) => data.permanentlyDeleteNotes(core, ids, progress),
    emptyTrash: (ids, progress) => data.emptyTrash(core, ids, progress),
    countTrashedNotes: () => data.countTrashedNotes(core),
    pinWikiLinkTarget: (sourceId, rawTitle, targetId) => data.pinWikiLinkTarget(core, sourceId, rawTitle, targetId),

    getBacklinks: (id) => getBacklinks(core, id),
    getOutgoingLinks: (id) => getOutgoingLinks(core, id),
    getBacklinkCount: (id) => getBacklinkCount(core, id),
    getOutgoingLinkCount: (id) => getOutgoingLinkCount(core, id),
    getLinkTargets: (id) => getLinkTargets(core, id),

    openNote: (id, groupId) => ws.openNote(core, id, groupId),
    openTabRef: (ref, mode, groupId, options) => openTabRef(core, ref, mode, groupId, options),
    openLinkTarget: (ref, click, groupId) => ws.openLinkTarget(core, ref, click, groupId),
    openNoteInTab: (id, options) =>
      openTabRef(core, noteRef(id), 'backgroundTab', options?.groupId, { promoteCurrent: options?.promoteCurrent ?? true }),
    openDrawingInTab: (id, groupId) => ws.openDrawingInTab(core, id, groupId),
    openNoteInNewGroup: (id) => openTabRef(core, noteRef(id), 'newPanelAfter'),
    openDrawingTab: (id, groupId) => openTabRef(core, drawingRef(id), 'preview', groupId),
    activateTab: (id) => ws.activateTab(core, id),
    activateDrawingTab: (id) => ws.activateDrawingTab(core, id),
    closeTab: (id, groupId) => ws.closeTab(core, id, groupId),
    closeDrawingTab: (id, groupId) => closeDrawingTab(core, id, groupId),
    closeAllTabs: () => closeAllTabs(core),
    closeGroup: (groupId) => closeGroup(core, groupId),
    closeTabsByRefs: (refs) => closeTabsByRefs(core, refs),
    collapseTabsToActive: () => collapseTabsToActive(core),
    pinPreview: (groupId) => ws.pinPreview(core, groupId),
    pinActiveNotesInAllGroups: () => ws.pinActiveNotesInAllGroups(core),
    pinDrawingPreview: (id) => ws.pinDrawingPreview(core, id),
    goBack: () => ws.stepActiveHistory(core, -1),
    goForward: () => ws.stepActiveHistory(core, 1),
    splitGroup: (groupId) => ws.splitGroup(core, groupId),
    closeActiveNoteInGroup: (groupId) => ws.openNote(core, null, groupId),
    setActiveGroup: (groupId) => ws.setActiveGroup(core, groupId),
    resizeGroups: (fractions) => ws.resizeGroups(core, fractions),
    moveGroup: (groupId, delta) => ws.moveGroup(core, groupId, delta),
    reorderTabRefInGroup: (groupId, ref, delta) => ws.reorderTabRefInGroup(core, groupId, ref, delta),
    moveTabRef: (ref, targetGroupId, index) => ws.moveTabRef(core, ref, targetGroupId, index),
    moveTabRefToNewGroup: (ref, afterGroupId) => ws.moveTabRefToNewGroup(core, ref, afterGroupId),

    commitWindowedEntries: (entries) => commitWindowedEntries(core, entries),
    markWindowPending: (ref) => markWindowPending(core, ref),
    dropWindowEntry: (ref) => dropWindowEntry(core, ref),
    popOutNote: (id, options) => popOutNote(core, id, options),
    popOutDrawing: (id) => popOutDrawing(core, id),
    markDrawingHandoff: (id) => markDrawingHandoff(core, id),
    receiveEntityHandoff: (ref, pickup) => receiveEntityHandoff(core, ref, pickup),
    stageDrawingPickup: (id, pickup) => stageDrawingPickup(core, id, pickup),
    takeDrawingPickup: (id) => takeDrawingPickup(core, id),
  };
}

/**
 * Creates the page's notes store. The main window's store starts on an empty group "g1" and is
 * pointed at a view with `setView`; a satellite's store calls `openSingleEntity`.
 */
export function createNotesStore(adapter: PlatformAdapter, deviceId: string, options: NotesStoreOptions = {}): NotesStore {
  const windowLabel = adapter.currentWindowLabel();
  const core = createCore({
    adapter,
    deviceId,
    options: resolveOptions(options),
    windowLabel,
    isMainWindow: refFromWindowLabel(windowLabel) === null,
    initialState: initialNotesState(initialWorkspace()),
  });
  const actions = actionsOf(core);
  core.actions = actions;
  followChanges(core);
  followWindowEvents(core);
  return {
    ...actions,
    getState: () => core.snapshot(),
    subscribe: (listener) => core.subscribe(listener),
    whenIdle: () => waitForQuiet(core),
  };
}
