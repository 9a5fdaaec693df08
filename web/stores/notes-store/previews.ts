// The cards on screen: their records and previews. A whole list holds only its notes' entries (order,
// place, change marks) and carries no text: a card asks for its note as it shows, the asks of one
// task are read together in one statement (the record and the preview), and the answers stay while
// their notes are listed and their cards show or left the screen lately (cardsShown.ts). A listed
// entry whose change marks differ from those a preview or record was read with has them read again
// (the list is read again after every change, this page's own or another window's); until the new
// ones come the card keeps the old.

import {
  getNotesByIds,
  listNotePreviews,
  readNoteCards,
  type NoteCardRead,
  type NotePreview,
} from '../../feature/notes-crud/notesRepository';
import { changeMarks, listedEntry } from './cachedRecords';
import { readWithoutCards, wantsCardAnswer } from './cardsShown';
import type { StoreCore } from './core';
import { cacheGet, cachedIds, cacheWith } from './recordCache';
import type { ListedNote, NoteRecord } from './types';

/** What the store keeps between the asks and their answers. */
export interface PreviewBookkeeping {
  /** Asks waiting for the end of the task. */
  gathered: string[];
  /** Ids whose read is on its way. */
  readonly inFlight: Set<string>;
  /** The change marks of the listed record when its preview was last asked for. */
  readonly askedFor: Map<string, string>;
}

export function createPreviewBookkeeping(): PreviewBookkeeping {
  return { gathered: [], inFlight: new Set(), askedFor: new Map() };
}

/** The ids whose preview is stale and not asked for at their record's marks yet. */
function staleIds(core: StoreCore, ids: Iterable<string>): string[] {
  const { previews } = core.state;
  const { inFlight, askedFor } = core.previewAsks;
  const stale: string[] = [];
  for (const id of ids) {
    const entry = listedEntry(core, id);
    const preview = previews[id];
    if (entry === undefined || preview === undefined || inFlight.has(id)) continue;
    const marks = changeMarks(entry);
    if (marks !== changeMarks(preview) && askedFor.get(id) !== marks) stale.push(id);
  }
  return stale;
}

/**
 * Whether a record read for a listed note goes into the cache: none is cached, or the cached one is
 * older than the list's entry (the read is at least as new as the list).
 */
function takesRecord(core: StoreCore, record: NoteRecord): boolean {
  const entry = listedEntry(core, record.id);
  if (entry === undefined) return false;
  const cached = cacheGet(core.state.noteCache, record.id);
  return cached === undefined || (cached !== record && changeMarks(cached) !== changeMarks(entry));
}

/** Reads the records and previews of the ids at once and keeps those of notes still listed. */
async function readPreviews(core: StoreCore, ids: readonly string[]): Promise<void> {
  const { inFlight, askedFor } = core.previewAsks;
  const wanted: string[] = [];
  for (const id of ids) {
    const entry = listedEntry(core, id);
    if (entry === undefined || inFlight.has(id)) continue;
    wanted.push(id);
    inFlight.add(id);
    askedFor.set(id, changeMarks(entry));
  }
  if (wanted.length === 0) return;
  let read: NoteCardRead[];
  try {
    read = await readNoteCards(core.adapter, wanted);
  } finally {
    for (const id of wanted) inFlight.delete(id);
  }
  let next: Record<string, NotePreview> | null = null;
  const records: NoteRecord[] = [];
  for (const { record, preview } of read) {
    if (listedEntry(core, record.id) === undefined) continue;
    if (!wantsCardAnswer(core, record.id, core.state.previews[record.id] !== undefined)) continue;
    if (takesRecord(core, record)) records.push(record);
    next ??= { ...core.state.previews };
    next[record.id] = preview;
  }
  if (next !== null || records.length > 0) {
    core.set({
      ...(next === null ? {} : { previews: next }),
      ...(records.length > 0 ? { noteCache: cacheWith(core.state.noteCache, records) } : {}),
    });
  }
  // A note that changed while the read was on its way asks again.
  const stale = staleIds(core, wanted);
  if (stale.length > 0) await readPreviews(core, stale);
}

function readReporting(core: StoreCore, ids: readonly string[]): void {
  readPreviews(core, ids).catch((err: unknown) => console.error('[notesStore] failed to read the previews of the cards on screen', err));
}

/** The cards of those notes show: their previews not known yet are read, the asks of this task together. */
export function showNotePreviews(core: StoreCore, ids: readonly string[]): void {
  const asks = core.previewAsks;
  const { previews, noteCache } = core.state;
  const unread = (id: string) => previews[id] === undefined || cacheGet(noteCache, id) === undefined;
  const fresh = ids.filter((id) => unread(id) && !asks.inFlight.has(id) && !asks.gathered.includes(id));
  if (fresh.length === 0) return;
  if (asks.gathered.length === 0) {
    queueMicrotask(() => {
      const batch = asks.gathered;
      asks.gathered = [];
      readReporting(core, batch);
    });
  }
  asks.gathered.push(...fresh);
}

/** The previews of a list's first page, read with it so that its cards show whole at once. */
export function readFirstPreviews(core: StoreCore, records: readonly ListedNote[]): Promise<Map<string, NotePreview>> {
  return listNotePreviews(
    core.adapter,
    records.map((note) => note.id),
  );
}

/**
 * The previews of a list about to be installed: those of notes no longer listed dropped, and the
 * ones read with the list taken (installed in the same change as the list).
 */
export function previewsForList(
  core: StoreCore,
  notes: readonly ListedNote[],
  readWithList: ReadonlyMap<string, NotePreview> | null,
): Readonly<Record<string, NotePreview>> {
  const current = core.state.previews;
  // The few notes with a preview, found in the list in one pass (a map of a whole list of 100,000
  // notes took longer than the rest of the list's installation).
  const wanted = new Set([...Object.keys(current), ...(readWithList?.keys() ?? [])]);
  const listed = new Map<string, ListedNote>();
  if (wanted.size > 0) {
    for (const note of notes) if (wanted.has(note.id)) listed.set(note.id, note);
  }
  let next: Record<string, NotePreview> | null = null;
  for (const id of Object.keys(current)) {
    if (listed.has(id)) continue;
    next ??= { ...current };
    delete next[id];
    core.previewAsks.askedFor.delete(id);
  }
  if (readWithList !== null) readWithoutCards(core, readWithList.keys());
  for (const [id, preview] of readWithList ?? []) {
    const record = listed.get(id);
    if (record === undefined) continue;
    next ??= { ...current };
    next[id] = preview;
    core.previewAsks.askedFor.set(id, changeMarks(record));
  }
  return next ?? current;
}

/** Once a list is installed: the previews of listed notes that changed since they were read are read again. */
export function refreshStalePreviews(core: StoreCore): void {
  const stale = staleIds(core, Object.keys(core.state.previews));
  if (stale.length > 0) readReporting(core, stale);
}

/**
 * Once a list is installed: the cached records of listed notes that changed since they were read,
 * and the records of listed notes open in the workspace that none was read for, are read (the
 * records of cards on screen come with their previews).
 */
export function refreshStaleRecords(core: StoreCore): void {
  const { noteCache, openTabIds, visibleNoteIdsSet } = core.state;
  const wanted = new Set<string>();
  for (const id of cachedIds(noteCache)) {
    const entry = listedEntry(core, id);
    if (entry !== undefined && changeMarks(entry) !== changeMarks(cacheGet(noteCache, id)!)) wanted.add(id);
  }
  for (const id of [...openTabIds, ...visibleNoteIdsSet]) {
    if (cacheGet(noteCache, id) === undefined && listedEntry(core, id) !== undefined) wanted.add(id);
  }
  for (const id of core.previewAsks.inFlight) wanted.delete(id);
  if (wanted.size === 0) return;
  readRecords(core, [...wanted]).catch((err: unknown) => console.error('[notesStore] failed to read the records of changed notes', err));
}

async function readRecords(core: StoreCore, ids: readonly string[]): Promise<void> {
  const records = (await getNotesByIds(core.adapter, ids)).filter((record) => takesRecord(core, record));
  if (records.length > 0) core.set({ noteCache: cacheWith(core.state.noteCache, records) });
}

/** The records of the notes of those ids, in that order: the cached ones, the others read by id. */
export async function noteRecordsOf(core: StoreCore, ids: readonly string[]): Promise<NoteRecord[]> {
  const missing = ids.filter((id) => cacheGet(core.state.noteCache, id) === undefined);
  const read = missing.length === 0 ? [] : await getNotesByIds(core.adapter, missing);
  const byId = new Map(read.map((record) => [record.id, record] as const));
  const records: NoteRecord[] = [];
  for (const id of ids) {
    const record = cacheGet(core.state.noteCache, id) ?? byId.get(id);
    if (record !== undefined) records.push(record);
  }
  return records;
}
