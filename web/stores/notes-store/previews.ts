// The previews of the cards on screen. Lists carry no text: a card asks for its note's preview as it
// shows, the asks of one task are read together in one statement, and the answers stay while their
// notes are listed. A listed record whose change marks differ from those its preview was read with
// has its preview read again (the list is read again after every change, this page's own or
// another window's); until the new text comes the card keeps the old one.

import { listNotePreviews, type NotePreview } from '../../feature/notes-crud/notesRepository';
import { cachedRecord, changeMarks } from './cachedRecords';
import type { StoreCore } from './core';
import type { NoteRecord } from './types';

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
    const record = cachedRecord(core, id);
    const preview = previews[id];
    if (record === undefined || preview === undefined || inFlight.has(id)) continue;
    const marks = changeMarks(record);
    if (marks !== changeMarks(preview) && askedFor.get(id) !== marks) stale.push(id);
  }
  return stale;
}

/** Reads the previews of the ids at once and keeps those of notes still listed. */
async function readPreviews(core: StoreCore, ids: readonly string[]): Promise<void> {
  const { inFlight, askedFor } = core.previewAsks;
  const wanted: string[] = [];
  for (const id of ids) {
    const record = cachedRecord(core, id);
    if (record === undefined || inFlight.has(id)) continue;
    wanted.push(id);
    inFlight.add(id);
    askedFor.set(id, changeMarks(record));
  }
  if (wanted.length === 0) return;
  let read: Map<string, NotePreview>;
  try {
    read = await listNotePreviews(core.adapter, wanted);
  } finally {
    for (const id of wanted) inFlight.delete(id);
  }
  let next: Record<string, NotePreview> | null = null;
  for (const [id, preview] of read) {
    if (cachedRecord(core, id) === undefined) continue;
    next ??= { ...core.state.previews };
    next[id] = preview;
  }
  if (next !== null) core.set({ previews: next });
  // A record that changed while the read was on its way asks again.
  const stale = staleIds(core, wanted);
  if (stale.length > 0) await readPreviews(core, stale);
}

function readReporting(core: StoreCore, ids: readonly string[]): void {
  readPreviews(core, ids).catch((err: unknown) => console.error('[notesStore] failed to read the previews of the cards on screen', err));
}

/** The cards of those notes show: their previews not known yet are read, the asks of this task together. */
export function showNotePreviews(core: StoreCore, ids: readonly string[]): void {
  const asks = core.previewAsks;
  const { previews } = core.state;
  const fresh = ids.filter((id) => previews[id] === undefined && !asks.inFlight.has(id) && !asks.gathered.includes(id));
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
export function readFirstPreviews(core: StoreCore, records: readonly NoteRecord[]): Promise<Map<string, NotePreview>> {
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
  notes: readonly NoteRecord[],
  readWithList: ReadonlyMap<string, NotePreview> | null,
): Readonly<Record<string, NotePreview>> {
  const current = core.state.previews;
  // The few notes with a preview, found in the list in one pass (a map of a whole list of 100,000
  // notes took longer than the rest of the list's installation).
  const wanted = new Set([...Object.keys(current), ...(readWithList?.keys() ?? [])]);
  const listed = new Map<string, NoteRecord>();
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
