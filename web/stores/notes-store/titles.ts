// The titles of all live notes: loaded only while some view holds them, re-read by id after
// changes, and installed so that an unchanged list keeps its array. `linkGraphVersion` rises when
// the set of notes or a title changed. A new list is installed with its title index ready (built
// in idle slices when it is a whole new one), so that the open editor's links, which look every
// list up in it, never build it over the whole vault in one frame. A whole read's pages after the
// first wait for pauses in the typing in a note.

import { readyTitleIndex } from '../../domain/note-titles';
import type { StoreCore } from './core';
import { forEachInSlices, idleSlice } from '../../platform/idle/idleSlice';
import { liveNoteTitlesByIds, listLiveNoteTitles } from '../../feature/notes-crud/noteTitles';
import { sameNoteTitle } from './sharing';
import { typingPaused } from './typing';
import type { NoteTitle } from './types';

/**
 * Sets a new list of every title, made from `base`, once its index is ready; answers false, having
 * set nothing, when the list was replaced meanwhile (the new one would lose that change).
 */
async function setTitles(
  core: StoreCore,
  base: readonly NoteTitle[],
  noteTitles: readonly NoteTitle[],
  graphChanged: boolean,
): Promise<boolean> {
  await readyTitleIndex(noteTitles, idleSlice);
  // The entries by id as well: the link panes look them up after every save, and making the map
  // of a whole vault at that moment would hold a frame.
  const byId = new Map<string, NoteTitle>();
  await forEachInSlices(noteTitles, (entry) => byId.set(entry.id, entry));
  if (core.state.noteTitles !== base) return false;
  core.titles.byId = byId;
  core.titles.byIdOf = noteTitles;
  core.set({
    noteTitles,
    ...(graphChanged ? { linkGraphVersion: core.state.linkGraphVersion + 1 } : {}),
  });
  return true;
}

async function installTitles(core: StoreCore, next: readonly NoteTitle[]): Promise<void> {
  const previous = core.state.noteTitles;
  const before = new Map(previous.map((entry) => [entry.id, entry] as const));
  const unchanged =
    next.length === previous.length &&
    next.every((entry) => {
      const old = before.get(entry.id);
      return old !== undefined && sameNoteTitle(old, entry);
    });
  if (unchanged) return;
  const shared = next.map((entry) => {
    const old = before.get(entry.id);
    return old !== undefined && sameNoteTitle(old, entry) ? old : entry;
  });
  const graphChanged =
    next.length !== previous.length ||
    next.some((entry) => {
      const old = before.get(entry.id);
      return old === undefined || old.title !== entry.title;
    });
  // Nothing else sets the list while a whole load is in flight: the refreshes wait for it.
  await setTitles(core, previous, shared, graphChanged);
}

function loadAllTitles(core: StoreCore): Promise<void> {
  if (core.titles.inFlight !== null) return core.titles.inFlight;
  core.titles.stale = false;
  // At 100,000 notes that is some fifty reads, each answer taken in for tens of milliseconds.
  const load = listLiveNoteTitles(core.adapter, { beforePage: () => typingPaused(core) })
    .then(async (titles) => {
      await installTitles(core, titles);
      core.titles.loaded = true;
    })
    .catch((err: unknown) => {
      core.titles.stale = true;
      throw err;
    })
    .finally(() => {
      core.titles.inFlight = null;
    });
  core.titles.inFlight = load;
  return load;
}

/** A view starts needing the titles; the first one loads them (when never loaded or stale). */
export function acquireNoteTitles(core: StoreCore): void {
  core.titles.counter += 1;
  if (core.titles.counter !== 1) return;
  if (core.titles.loaded && !core.titles.stale) return;
  loadAllTitles(core).catch((err: unknown) => console.error('[notesStore] loading the note titles failed', err));
}

export function releaseNoteTitles(core: StoreCore): void {
  if (core.titles.counter === 0) {
    console.warn('releaseNoteTitles: counter already at 0 — unmatched acquire/release');
    return;
  }
  core.titles.counter -= 1;
}

/**
 * The title entry of a live note by its id. The map of every entry is readied with a new list and
 * kept along by a save's refresh (which replaces one entry): the link panes ask after every save.
 */
export function titleOfId(core: StoreCore, id: string): NoteTitle | undefined {
  const { titles } = core;
  const list = core.state.noteTitles;
  if (titles.byId === null || titles.byIdOf !== list) {
    titles.byId = new Map(list.map((entry) => [entry.id, entry] as const));
    titles.byIdOf = list;
  }
  return titles.byId.get(id);
}

/** The most ids a save's refresh looks up one by one in the list of every title. */
const FEW_IDS = 8;

/**
 * The common case after a save: a few notes, each still live and listed, their fresh entries put
 * in their places in a copy of the list (a copy costs far less than a pass that looks every entry
 * up). Answers false, having changed nothing, when that is not the case.
 */
function replacedInPlace(core: StoreCore, ids: readonly string[], fresh: readonly NoteTitle[]): boolean {
  if (ids.length > FEW_IDS || fresh.length !== new Set(ids).size) return false;
  const current = core.state.noteTitles;
  const places: number[] = [];
  for (const row of fresh) {
    const at = current.findIndex((entry) => entry.id === row.id);
    if (at < 0) return false;
    places.push(at);
  }
  let next: NoteTitle[] | null = null;
  let graphChanged = false;
  fresh.forEach((row, k) => {
    const at = places[k]!;
    const entry = current[at]!;
    if (sameNoteTitle(entry, row)) return;
    next ??= current.slice();
    next[at] = row;
    if (row.title !== entry.title) graphChanged = true;
  });
  if (next !== null) {
    const { titles } = core;
    if (titles.byId !== null && titles.byIdOf === current) {
      for (const row of fresh) titles.byId.set(row.id, row);
      titles.byIdOf = next;
    }
    core.set({
      noteTitles: next,
      ...(graphChanged ? { linkGraphVersion: core.state.linkGraphVersion + 1 } : {}),
    });
  }
  return true;
}

/**
 * Re-reads the titles of some ids: fresh rows replace their entries, ids no longer live leave,
 * new live ids are appended. While no view holds the titles they are only marked stale.
 */
export async function refreshTitlesOf(core: StoreCore, ids: readonly string[]): Promise<void> {
  if (ids.length === 0) return;
  if (core.titles.counter === 0) {
    core.titles.stale = true;
    return;
  }
  if (core.titles.inFlight !== null) await core.titles.inFlight.catch(() => undefined);
  if (!core.titles.loaded || core.titles.stale) {
    await loadAllTitles(core);
    return;
  }
  const fresh = await liveNoteTitlesByIds(core.adapter, ids);
  if (replacedInPlace(core, ids, fresh)) return;
  const asked = new Set(ids);
  const freshById = new Map(fresh.map((entry) => [entry.id, entry] as const));
  // One pass over every title, the unchanged entries kept as they are (the list holds every live
  // note, and this runs after each save).
  let changed = false;
  let graphChanged = false;
  const base = core.state.noteTitles;
  const next: NoteTitle[] = [];
  for (const entry of base) {
    if (!asked.has(entry.id)) {
      next.push(entry);
      continue;
    }
    const row = freshById.get(entry.id);
    freshById.delete(entry.id);
    if (row === undefined) {
      changed = graphChanged = true;
    } else if (sameNoteTitle(entry, row)) {
      next.push(entry);
    } else {
      next.push(row);
      changed = true;
      if (row.title !== entry.title) graphChanged = true;
    }
  }
  for (const row of freshById.values()) {
    next.push(row);
    changed = graphChanged = true;
  }
  if (!changed) return;
  // Another refresh may have set the list while this one's index was readied: read again over it.
  if (!(await setTitles(core, base, next, graphChanged))) await refreshTitlesOf(core, ids);
}
