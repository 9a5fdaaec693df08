// Loading the current list: the plain list of a view, a search, or the one note of a satellite
// window. The loads follow the rule of list reads (`domain/list-reads`): a load overtaken by a
// newer one changes nothing, and a failed one leaves no list of another query. Untouched empty
// notes are left out of every list.

import { openedNoteIds } from '../../domain/workspace/opened';
import type { TabRef } from '../../domain/workspace/types';
import {
  buildSearchRequest,
  countListedNotes,
  countNotesByPlace,
  rankSearchResult,
  readResultWindow,
  RESULT_WINDOW_SIZE,
  searchNotes,
  type NoteSearchResult,
  type PlaceCounts,
} from '../../domain/search';
import { getNote, getNotesByIds, noteIdsWithLiveTags } from '../../feature/notes-crud/notesRepository';
import { readListedNotes, readNotesPage } from '../../feature/notes-crud/notesPages';
import type { Place } from '../../domain/db/listPredicates';
import { isEmptyAndUnchanged } from '../../feature/notes-crud/untouchedEmptyNote';
import type { KeptPlainList, StoreCore } from './core';
import { previewsForList, readFirstPreviews, refreshStalePreviews, refreshStaleRecords } from './previews';
import { cacheGet, cacheKeeping, cacheOf, cacheWith, type RecordCache } from './recordCache';
import { forEachInSlices } from '../../platform/idle/idleSlice';
import { sharedEntry, shareNotes } from './sharing';
import { typingPaused } from './typing';
import { refreshStaleSnippets, snippetsForList, snippetsOfResults, type SnippetOwner, type SnippetsRead } from './snippets';
import type { ListedNote, NotePreview, NoteRecord, NotesSearchOptions, NotesView } from './types';

interface LoadResult {
  /** The list in its order: entries, or records where they were read. */
  readonly notes: readonly ListedNote[];
  /** The records read with the list (the notes themselves when it was read as records). */
  readonly records: readonly NoteRecord[];
  readonly segmentCounts: PlaceCounts | null;
  readonly scopeAll: boolean;
  /** The search the list shows, null for a plain list or one entity. */
  readonly snippetOwner: SnippetOwner | null;
  /** The snippets read with a search's first page (a whole result keeps those its search has). */
  readonly snippets?: SnippetsRead;
  /** The previews read with a first page, so that its cards show whole at once. */
  readonly previews?: ReadonlyMap<string, NotePreview>;
  /** A first page that holds the whole list (a short one): the whole list is not read after it. */
  readonly whole?: boolean;
  /**
   * The entries by id when the load made them already (a list shown again as it was, a long list
   * readied in slices): `notes` are then its very entries.
   */
  readonly listedById?: RecordCache<ListedNote>;
}

const hasPlaceCounts = (view: NotesView) => view === 'notes' || view === 'archive';

function messageOf(err: unknown): string {
  return err instanceof Error ? err.message : String(err);
}

/** The records without untouched empty notes (empty or "\n", never changed, no live tag). */
async function withoutUntouchedEmpty<T extends NoteRecord>(core: StoreCore, records: readonly T[]): Promise<T[]> {
  const candidates = records.filter(isEmptyAndUnchanged).map((note) => note.id);
  if (candidates.length === 0) return [...records];
  const tagged = await noteIdsWithLiveTags(core.adapter, candidates);
  const dropped = new Set(candidates.filter((id) => !tagged.has(id)));
  return records.filter((note) => !dropped.has(note.id));
}

/** The ids the "windows" place lists: the opened notes of the workspace and the windows. */
function windowsPlaceIds(core: StoreCore): string[] {
  const { workspace, windowedNoteIds } = core.state;
  return openedNoteIds(workspace, core.options.getTabsEnabled(), windowedNoteIds);
}

/**
 * How many records the first read of a new list takes: enough for the first screen of cards or
 * rows, read with their previews. Unless it held the whole list, the whole list is read right
 * after it, page by page, and replaces it (same order, same records).
 */
export const FIRST_PAGE_SIZE = 120;

/** The count of a list whose first part shows: a newer one stops an older one that still waits. */
const LIST_COUNT = 'notes-list-count';

/** Installs a load's result: entries shared with the previous list, the records read merged into the cache. */
function install(core: StoreCore, result: LoadResult, complete = true): void {
  const { listedById } = core.state;
  // A kept list is shown with its own entries and their index, neither made again.
  const notes =
    result.listedById !== undefined ? result.notes : shareNotes(core.state.notes, result.notes, (id) => cacheGet(listedById, id));
  const nextById = result.listedById ?? (notes === core.state.notes ? listedById : cacheOf(notes));
  core.set({
    notes,
    listedById: nextById,
    noteCache: cacheWith(core.state.noteCache, result.records),
    segmentCounts: result.segmentCounts,
    scopeAll: result.scopeAll,
    ...snippetsForList(core, nextById, result.snippetOwner, result.snippets ?? null),
    previews: previewsForList(core, notes, result.previews ?? null),
    isLoading: !complete,
    listArriving: !complete,
    listTotal: null,
  });
  refreshStalePreviews(core);
  refreshStaleRecords(core);
  refreshStaleSnippets(core);
}

/** The notes and archive counts of the plain notes place. */
export function readPlaceCounts(core: StoreCore): Promise<PlaceCounts> {
  return countNotesByPlace(core.adapter, buildSearchRequest('notes', '', false));
}

/**
 * Runs one load of `query` (see `ListReads`); failures of the current load set `error` and reject. With
 * a first page, that short read is asked first and shown; the whole list is asked once it is in
 * (its failure counts for nothing: the whole read reports), so that the first cards are drawn
 * while the database and the host are still busy with the whole list. Meanwhile the list is
 * arriving, and `count` (asked before the whole list) tells how long it will be. `core.shown`
 * settles with the first records shown.
 */
async function runLoad(
  core: StoreCore,
  query: string,
  read: () => Promise<LoadResult>,
  firstPage?: () => Promise<LoadResult>,
  count?: () => Promise<number>,
): Promise<void> {
  const reads = core.listReads;
  const load = reads.begin(query);
  let showRecords: () => void = () => undefined;
  let showFailure: (err: unknown) => void = () => undefined;
  core.shown = new Promise<void>((resolve, reject) => {
    showRecords = resolve;
    showFailure = reject;
  });
  // Nobody need wait for it: a failure is reported by the load itself.
  core.shown.catch(() => undefined);
  core.set({ isLoading: true, error: null });
  try {
    if (firstPage !== undefined) {
      const page = await firstPage().catch(() => null);
      if (!reads.current(load)) {
        showRecords();
        return;
      }
      if (page !== null && reads.answered(load)) {
        install(core, page, page.whole === true);
        showRecords();
        if (page.whole === true) return;
        if (count !== undefined) countArriving(core, load.generation, count);
      }
    }
    const result = await read();
    showRecords();
    if (!reads.current(load)) return;
    if (result.notes.length >= LONG_LIST && result.listedById === undefined) {
      // Putting it in takes a frame of its own: between the words, not on a key.
      if (core.state.listArriving) await typingPaused(core);
      const entries = await readiedEntries(core, result.notes);
      if (!reads.answered(load)) return;
      install(core, { ...result, ...entries });
      return;
    }
    if (reads.answered(load)) install(core, result);
  } catch (err) {
    const failed = reads.failed(load);
    if (failed === 'superseded') {
      showRecords();
      return;
    }
    showFailure(err);
    // A list of another query goes, and the place shows the failure instead.
    if (failed === 'cleared') {
      install(core, { notes: [], records: [], segmentCounts: core.state.segmentCounts, scopeAll: core.state.scopeAll, snippetOwner: null });
    }
    core.set({ isLoading: false, error: messageOf(err) });
    throw err;
  }
}

/** A list this long takes a frame of its own to put in (some 0.2 s at 100,000 notes). */
export const LONG_LIST = 20_000;

/**
 * A long list's entries shared with those shown (an equal entry keeps the shown object) and
 * indexed by id, as `install` makes them, but in idle slices: at 100,000 notes that takes some
 * 0.1 s, which would else come on top of the list's first render in one frame.
 */
async function readiedEntries(
  core: StoreCore,
  notes: readonly ListedNote[],
): Promise<{ notes: readonly ListedNote[]; listedById: RecordCache<ListedNote> }> {
  const shared: ListedNote[] = [];
  const byId = new Map<string, ListedNote>();
  await forEachInSlices(notes, (note) => {
    const entry = sharedEntry(cacheGet(core.state.listedById, note.id), note);
    shared.push(entry);
    byId.set(entry.id, entry);
  });
  const shown = core.state.notes;
  if (shared.length === shown.length && shared.every((note, index) => note === shown[index])) {
    return { notes: shown, listedById: core.state.listedById };
  }
  return { notes: shared, listedById: { base: byId, recent: new Map() } };
}

/** The length of the list a load is reading, kept while its first part shows (a failure leaves it unknown). */
function countArriving(core: StoreCore, generation: number, count: () => Promise<number>): void {
  count().then(
    (total) => {
      if (generation === core.listReads.generation && core.state.listArriving) core.set({ listTotal: total });
    },
    (err: unknown) => console.error('[notesStore] failed to count the list', err),
  );
}

/** The place whose notes a view lists (the "windows" view lists notes by id). */
export const PLACE_OF_LIST: Readonly<Record<Exclude<NotesView, 'windows'>, Place>> = { notes: 'live', archive: 'archive', trash: 'trash' };

/** The records of the notes open in windows, in the windows place's order (untouched empty ones in it). */
async function readWindowsPlace(core: StoreCore): Promise<NoteRecord[]> {
  const ids = windowsPlaceIds(core);
  if (ids.length === 0) return [];
  const rank = new Map(ids.map((id, index) => [id, index] as const));
  const records = await getNotesByIds(core.adapter, ids);
  return records.sort((a, b) => (rank.get(a.id) ?? 0) - (rank.get(b.id) ?? 0));
}

/**
 * A place's whole list as its entries, read page by page, untouched empty notes left out; each page
 * after the first waits for a pause in the typing in a note. The read stops (and answers an empty
 * list) once a newer load has begun: the newer one shows instead.
 */
async function readPlaceList(core: StoreCore, view: Exclude<NotesView, 'windows'>): Promise<ListedNote[]> {
  const generation = core.listReads.generation;
  const proceed = async () => {
    await typingPaused(core);
    return generation === core.listReads.generation;
  };
  return (await readListedNotes(core.adapter, PLACE_OF_LIST[view], proceed)) ?? [];
}

/** A view's first page of notes, and whether it is the whole list (the "windows" view has no first page). */
async function readFirstPlainPage(core: StoreCore, view: Exclude<NotesView, 'windows'>) {
  const page = await readNotesPage(core.adapter, PLACE_OF_LIST[view], null, FIRST_PAGE_SIZE);
  return { records: page.records, whole: page.next === null };
}

/** The first run of a loader shows its first page early; its refreshes replace the list at once. */
function firstRunOnly(): () => boolean {
  let ran = false;
  return () => {
    const first = !ran;
    ran = true;
    return first;
  };
}

/**
 * The loader of a view's plain list. With a kept list (the one shown before a search, with no
 * change of the data since), its first run shows that list again without reading it.
 */
export function plainLoader(core: StoreCore, view: NotesView, kept: KeptPlainList | null = null): () => Promise<void> {
  const query = JSON.stringify({ plain: view });
  const isFirstRun = firstRunOnly();
  let restore = kept;
  return () => {
    if (restore !== null) {
      const { notes, listedById, segmentCounts } = restore;
      restore = null;
      isFirstRun();
      return runLoad(core, query, () =>
        Promise.resolve({ notes, listedById, records: [], segmentCounts, scopeAll: false, snippetOwner: null }),
      );
    }
    const result = async (read: readonly NoteRecord[], segmentCounts: PlaceCounts | null): Promise<LoadResult> => {
      const records = await withoutUntouchedEmpty(core, read);
      return { notes: records, records, segmentCounts, scopeAll: false, snippetOwner: null };
    };
    const placeCounts = () => {
      const counts = hasPlaceCounts(view) ? countNotesByPlace(core.adapter, buildSearchRequest(view, '', false)) : Promise.resolve(null);
      counts.catch(() => undefined);
      return counts;
    };
    // The first page comes with the place's counts when none are known yet: the switch between
    // the places never shows empty counts while the whole list is on its way. A first page that
    // holds the whole list is the list: its counts are then read, never the earlier ones kept.
    const firstPage =
      isFirstRun() && view !== 'windows'
        ? async (): Promise<LoadResult> => {
            const known = core.state.segmentCounts;
            const counts = known === null ? placeCounts() : null;
            const { records, whole } = await readFirstPlainPage(core, view);
            const page = await result(records, await (counts ?? (whole ? placeCounts() : Promise.resolve(known))));
            return { ...page, previews: await readFirstPreviews(core, page.notes), whole };
          }
        : undefined;
    // Asked in this order: the first page (and its counts), then, unless the first page was the
    // whole list, the whole list and the counts.
    return runLoad(
      core,
      query,
      async () => {
        if (view === 'windows') return result(await readWindowsPlace(core), null);
        const entries = readPlaceList(core, view);
        const counts = placeCounts();
        return { notes: await entries, records: [], segmentCounts: await counts, scopeAll: false, snippetOwner: null };
      },
      firstPage,
      () => countListedNotes(core.adapter, buildSearchRequest(view, '', false), { supersede: LIST_COUNT }),
    );
  };
}

/**
 * The loader of a search. Its first page comes with the snippets of its cards; the whole result
 * follows as its notes' row keys in order with the place counts (one pass of the text conditions
 * over the bodies), then as the list's entries read in windows of those keys. The cards beyond the
 * first page ask for their records, previews and snippets as they show.
 */
export function searchLoader(
  core: StoreCore,
  view: NotesView,
  queryText: string,
  exactMatch: boolean,
  options: NotesSearchOptions,
): () => Promise<void> {
  const isFirstRun = firstRunOnly();
  const build = () => buildSearchRequest(view, queryText, exactMatch, options, view === 'windows' ? windowsPlaceIds(core) : undefined);
  const owner: SnippetOwner = { request: build() };
  const query = JSON.stringify({ search: view, queryText, exactMatch, options });
  return () => {
    const request = build();
    owner.request = request;
    // A newer search of this page stops the reads of an older one that still wait.
    const firstPage =
      isFirstRun() && view !== 'windows'
        ? async () => {
            const page = await searchNotes(core.adapter, { ...request, limit: FIRST_PAGE_SIZE }, { supersede: 'notes-search-first' });
            const shown = await searchFirstPage(core, view, options, owner, page);
            return { ...shown, previews: await readFirstPreviews(core, shown.notes) };
          }
        : undefined;
    // Asked in this order: the first page, then the result's keys with the counts, then its entries.
    return runLoad(
      core,
      query,
      async () => {
        const generation = core.listReads.generation;
        const ranked = await rankSearchResult(core.adapter, request, { supersede: 'notes-search' });
        // The keys tell the list's length while its entries are still read: no count of its own,
        // which would run the text conditions over the bodies once more.
        if (generation === core.listReads.generation && core.state.listArriving) core.set({ listTotal: ranked.rowids.length });
        const notes = await readResultWindows(core, ranked.rowids, () => generation === core.listReads.generation);
        return {
          notes,
          records: [],
          segmentCounts: ranked.counts,
          scopeAll: hasPlaceCounts(view) && options.includeArchive === true,
          snippetOwner: owner,
        };
      },
      firstPage,
    );
  };
}

/**
 * A search's entries from its row keys in order, read window by window (each a short answer, so
 * that the page stays free between them). Stops and answers an empty list once a newer load has
 * begun.
 */
async function readResultWindows(core: StoreCore, rowids: readonly number[], proceed: () => boolean): Promise<ListedNote[]> {
  const entries: ListedNote[] = [];
  for (let start = 0; start < rowids.length; start += RESULT_WINDOW_SIZE) {
    if (!proceed()) return [];
    const window = await readResultWindow(core.adapter, rowids.slice(start, start + RESULT_WINDOW_SIZE));
    for (const entry of window) entries.push(entry);
  }
  return entries;
}

/** A search's first page without untouched empty notes, as bare records, with the snippets read with it. */
async function searchFirstPage(
  core: StoreCore,
  view: NotesView,
  options: NotesSearchOptions,
  owner: SnippetOwner,
  results: readonly NoteSearchResult[],
): Promise<LoadResult> {
  const kept = await withoutUntouchedEmpty(core, results);
  const records = kept.map(bareRecord);
  return {
    notes: records,
    records,
    segmentCounts: core.state.segmentCounts,
    scopeAll: hasPlaceCounts(view) && options.includeArchive === true,
    snippetOwner: owner,
    ...(kept.length > 0 ? { snippets: snippetsOfResults(kept) } : {}),
  };
}

/** A search record as a list read carries it: no text but an empty body, no snippets. */
function bareRecord(result: NoteSearchResult): NoteRecord {
  const { snippetParts: _s, titleSnippetParts: _t, ...record } = result;
  return record.contentIsWhole ? record : { ...record, content: '' };
}

/** The loader of a satellite window: its note by id (none for a drawing or a missing note). */
export function singleEntityLoader(core: StoreCore, ref: TabRef): () => Promise<void> {
  return () =>
    runLoad(core, JSON.stringify({ one: ref }), async () => {
      const note = ref.kind === 'note' ? await getNote(core.adapter, ref.id) : null;
      const notes = note === null ? [] : [note];
      return {
        notes,
        records: notes,
        segmentCounts: null,
        scopeAll: false,
        snippetOwner: null,
      };
    });
}

/** Runs the current loader and records it as the latest refresh. */
export function refresh(core: StoreCore): Promise<void> {
  const promise = core.loader();
  core.latestRefresh = promise;
  core.idle = false;
  const settle = () => {
    if (core.latestRefresh === promise) core.idle = true;
  };
  promise.then(settle, settle);
  return promise;
}

/** Waits until the latest refresh has settled and no newer one started (failures ignored). */
export async function waitForQuiet(core: StoreCore): Promise<void> {
  for (;;) {
    const latest = core.latestRefresh;
    if (latest === null) return;
    await latest.catch(() => undefined);
    if (core.latestRefresh === latest) return;
  }
}

/** Drops cache entries of notes no longer in the list. */
export function pruneCache(core: StoreCore): void {
  const { listedById } = core.state;
  const next = cacheKeeping(core.state.noteCache, (id) => cacheGet(listedById, id) !== undefined);
  if (next !== core.state.noteCache) core.set({ noteCache: next });
}

/** Removes ids from the cache at once (purged or discarded notes). */
export function dropFromCache(core: StoreCore, ids: readonly string[]): void {
  const next = cacheWith(core.state.noteCache, [], ids);
  if (next !== core.state.noteCache) core.set({ noteCache: next });
}
