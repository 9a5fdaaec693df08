// Choosing what the list shows: a view's plain list, a search, or a satellite window's one entity.

import { satelliteWorkspace } from '../../domain/workspace/create';
import { noteRef } from '../../domain/workspace/tabRef';
import type { TabRef } from '../../domain/workspace/types';
import { MAIN_WINDOW_OPEN_NOTES_REQUEST_EVENT } from '../../feature/windows/events';
import type { KeptPlainList, StoreCore } from './core';
import { plainLoader, refresh, searchLoader, singleEntityLoader } from './loading';
import type { NotesSearchOptions, NotesView } from './types';
import { EMPTY_RECORD_CACHE } from './recordCache';
import { installWorkspace } from './workspaceInstall';

function leaveSingleMode(core: StoreCore): void {
  core.singleMode = false;
  core.singleRef = null;
}

export function setView(core: StoreCore, view: NotesView): Promise<void> {
  leaveSingleMode(core);
  core.searchActive = false;
  core.keptPlainList = null;
  core.showsPlainList = true;
  core.loader = plainLoader(core, view);
  if (view !== core.state.view) core.set({ view, notes: [], listedById: EMPTY_RECORD_CACHE, scopeAll: false });
  return refresh(core);
}

/**
 * Points the list at a view and answers once its first records show (its first page, or the whole
 * list when that comes first); the rest of the list arrives afterwards. Rejects when the view could
 * not be read at all; a failure after the first records is the store's `error` and is logged.
 */
export function showView(core: StoreCore, view: NotesView): Promise<void> {
  const whole = setView(core, view);
  const shown = core.shown;
  whole.catch((err: unknown) => console.error(`[notesStore] failed to load the ${view} list`, err));
  return shown;
}

/** A chip or a date range with both ends narrows the list. */
function narrows(options: NotesSearchOptions): { chips: boolean; dates: boolean } {
  const chips = (options.tagIds?.length ?? 0) > 0 || (options.colorKeys?.length ?? 0) > 0;
  const dates = options.dateField != null && options.dateRangeFrom != null && options.dateRangeTo != null;
  return { chips, dates };
}

export function setSearchQuery(
  core: StoreCore,
  view: NotesView,
  queryText: string,
  exactMatch: boolean,
  options: NotesSearchOptions = {},
): Promise<void> {
  leaveSingleMode(core);
  const text = queryText.trim() !== '';
  const { chips, dates } = narrows(options);
  const archiveScope = options.includeArchive === true;
  const plain = !text && !chips && !dates && options.sortOverride == null && !archiveScope;
  if (plain) {
    core.searchActive = false;
    core.showsPlainList = true;
    core.loader = plainLoader(core, view, takeKeptPlainList(core, view));
  } else {
    keepPlainList(core);
    core.searchActive = text || chips || dates || archiveScope;
    core.showsPlainList = false;
    core.loader = searchLoader(core, view, queryText, exactMatch, options);
  }
  return refresh(core);
}

/** A search begins: the plain list shown now is kept for its end (the windows place's follows the open notes, not the data). */
function keepPlainList(core: StoreCore): void {
  if (core.keptPlainList !== null || !core.showsPlainList) return;
  const { view, notes, listedById, segmentCounts, isLoading } = core.state;
  if (isLoading || view === 'windows' || !core.idle || core.placing > 0) return;
  core.keptPlainList = { view, notes, listedById, segmentCounts, dataVersion: core.dataVersion };
}

/** The kept plain list of the view, when nothing changed since it was shown; either way it is dropped. */
function takeKeptPlainList(core: StoreCore, view: NotesView): KeptPlainList | null {
  const kept = core.keptPlainList;
  core.keptPlainList = null;
  return kept !== null && kept.view === view && kept.dataVersion === core.dataVersion ? kept : null;
}

/** A satellite page's store: one group "g-sat" holding the entity, the list reading it by id. */
export function openSingleEntity(core: StoreCore, ref: TabRef): Promise<void> {
  core.keptPlainList = null;
  core.showsPlainList = false;
  core.singleMode = true;
  core.singleRef = ref;
  core.adapter
    .emitEvent(MAIN_WINDOW_OPEN_NOTES_REQUEST_EVENT, {})
    .catch((err: unknown) => console.error(`[notesStore] ${MAIN_WINDOW_OPEN_NOTES_REQUEST_EVENT} failed`, err));
  core.loader = singleEntityLoader(core, ref);
  installWorkspace(core, satelliteWorkspace(ref));
  return refresh(core);
}

export function openSingleNote(core: StoreCore, id: string): Promise<void> {
  return openSingleEntity(core, noteRef(id));
}
