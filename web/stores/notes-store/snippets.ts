// The snippets of a search's cards on screen. A whole search result crosses as its entries; the
// first page comes with its snippets, and a card beyond it asks for its note's snippets as it shows
// (the asks of one task in one statement, the same search restricted to those notes). Snippets
// belong to one search: a new search starts with none but its first page's, and an answer that comes
// after its search was replaced is dropped. A listed record whose change marks differ from those its
// snippets were read with has them read again (a search is read again after every change); until
// the new ones come the card keeps the old ones.

import { cardSnippet } from '../../domain/notes-place';
import { searchNoteSnippets, textCondition, type NoteSearchResult, type SearchRequest, type SnippetPart } from '../../domain/search';
import { changeMarks, listedEntry } from './cachedRecords';
import { readWithoutCards, wantsCardAnswer } from './cardsShown';
import type { StoreCore } from './core';
import { cacheGet, type RecordCache } from './recordCache';
import type { ListedNote } from './types';

type SnippetMap = Record<string, readonly SnippetPart[]>;

/** What the store keeps between the asks and their answers. */
export interface SnippetBookkeeping {
  /** The search the shown snippets belong to; null while no search is shown. */
  owner: SnippetOwner | null;
  /** Asks waiting for the end of the task. */
  gathered: string[];
  /** Ids whose read is on its way. */
  readonly inFlight: Set<string>;
  /** The change marks of the listed record when its snippets were last asked for. */
  readonly askedFor: Map<string, string>;
}

/** One search: the loader that reads it and the request its current run reads with. */
export interface SnippetOwner {
  request: SearchRequest;
}

export function createSnippetBookkeeping(): SnippetBookkeeping {
  return { owner: null, gathered: [], inFlight: new Set(), askedFor: new Map() };
}

/** The body and title snippets of search results as the cards show them (the body's without the title line and the markup). */
export interface SnippetsRead {
  readonly body: SnippetMap;
  readonly title: SnippetMap;
  /** The change marks each result was read at. */
  readonly marks: ReadonlyMap<string, string>;
}

export function snippetsOfResults(results: readonly NoteSearchResult[]): SnippetsRead {
  const body: SnippetMap = {};
  const title: SnippetMap = {};
  const marks = new Map<string, string>();
  for (const result of results) {
    marks.set(result.id, changeMarks(result));
    // An empty body snippet for a note without one: its snippets have been read.
    body[result.id] = cardSnippet(result.snippetParts, result.content) ?? NO_PARTS;
    if (result.titleSnippetParts !== undefined && result.titleSnippetParts.length > 0) title[result.id] = result.titleSnippetParts;
  }
  return { body, title, marks };
}

/** The snippets a list about to be installed shows (given its index by id), and the bookkeeping brought to its search. */
export function snippetsForList(
  core: StoreCore,
  listedById: RecordCache<ListedNote>,
  owner: SnippetOwner | null,
  readWithList: SnippetsRead | null,
): { readonly searchSnippets: SnippetMap; readonly searchTitleSnippets: SnippetMap; readonly searchHasSnippets: boolean } {
  const asks = core.snippetAsks;
  const kept = owner !== null && asks.owner === owner;
  if (!kept) {
    asks.owner = owner;
    asks.gathered = [];
    asks.inFlight.clear();
    asks.askedFor.clear();
  }
  if (owner === null) return { searchSnippets: NO_SNIPPETS, searchTitleSnippets: NO_SNIPPETS, searchHasSnippets: false };
  // The few notes with snippets are looked up in the list's index: a set of a whole list's ids
  // would be made for them.
  const listed = { has: (id: string) => cacheGet(listedById, id) !== undefined };
  const body: SnippetMap = {};
  const title: SnippetMap = {};
  if (kept) {
    for (const [id, parts] of Object.entries(core.state.searchSnippets)) if (listed.has(id)) body[id] = parts;
    for (const [id, parts] of Object.entries(core.state.searchTitleSnippets)) if (listed.has(id)) title[id] = parts;
    for (const id of [...asks.askedFor.keys()]) if (!listed.has(id)) asks.askedFor.delete(id);
  }
  if (readWithList !== null) {
    readWithoutCards(core, readWithList.marks.keys());
    for (const [id, marks] of readWithList.marks) {
      if (!listed.has(id)) continue;
      asks.askedFor.set(id, marks);
      setOrDrop(body, id, readWithList.body[id]);
      setOrDrop(title, id, readWithList.title[id]);
    }
  }
  return { searchSnippets: body, searchTitleSnippets: title, searchHasSnippets: textCondition(owner.request).mode !== 'none' };
}

const NO_SNIPPETS: SnippetMap = {};
const NO_PARTS: readonly SnippetPart[] = [];

function setOrDrop(map: SnippetMap, id: string, parts: readonly SnippetPart[] | undefined): void {
  if (parts === undefined) delete map[id];
  else map[id] = parts;
}

/** Reads the snippets of the ids under the current search and keeps those of notes still listed. */
async function readSnippets(core: StoreCore, ids: readonly string[]): Promise<void> {
  const asks = core.snippetAsks;
  const owner = asks.owner;
  if (owner === null) return;
  const wanted: string[] = [];
  for (const id of ids) {
    const entry = listedEntry(core, id);
    if (entry === undefined || asks.inFlight.has(id)) continue;
    wanted.push(id);
    asks.inFlight.add(id);
    asks.askedFor.set(id, changeMarks(entry));
  }
  if (wanted.length === 0) return;
  let read: SnippetsRead;
  try {
    read = snippetsOfResults(await searchNoteSnippets(core.adapter, owner.request, wanted));
  } finally {
    if (asks.owner === owner) for (const id of wanted) asks.inFlight.delete(id);
  }
  if (asks.owner !== owner) return;
  const body: SnippetMap = { ...core.state.searchSnippets };
  const title: SnippetMap = { ...core.state.searchTitleSnippets };
  for (const id of wanted) {
    if (listedEntry(core, id) === undefined) continue;
    if (!wantsCardAnswer(core, id, core.state.searchSnippets[id] !== undefined)) continue;
    // A note no longer found has no snippet: its card shows its preview.
    body[id] = read.body[id] ?? NO_PARTS;
    setOrDrop(title, id, read.title[id]);
  }
  core.set({ searchSnippets: body, searchTitleSnippets: title });
  // A record that changed while the read was on its way asks again.
  const stale = staleIds(core, wanted);
  if (stale.length > 0) await readSnippets(core, stale);
}

/** The asked ids whose record changed since their snippets were asked for, not on their way again. */
function staleIds(core: StoreCore, ids: Iterable<string>): string[] {
  const { inFlight, askedFor } = core.snippetAsks;
  const stale: string[] = [];
  for (const id of ids) {
    const entry = listedEntry(core, id);
    const asked = askedFor.get(id);
    if (entry === undefined || asked === undefined || inFlight.has(id)) continue;
    if (asked !== changeMarks(entry)) stale.push(id);
  }
  return stale;
}

function readReporting(core: StoreCore, ids: readonly string[]): void {
  readSnippets(core, ids).catch((err: unknown) => console.error('[notesStore] failed to read the snippets of the cards on screen', err));
}

/** The cards of those notes show: under a search, their snippets not asked for yet are read, the asks of this task together. */
export function showNoteSnippets(core: StoreCore, ids: readonly string[]): void {
  const asks = core.snippetAsks;
  if (asks.owner === null) return;
  const fresh = ids.filter((id) => !asks.askedFor.has(id) && !asks.inFlight.has(id) && !asks.gathered.includes(id));
  if (fresh.length === 0) return;
  if (asks.gathered.length === 0) {
    const owner = asks.owner;
    queueMicrotask(() => {
      const batch = asks.gathered;
      asks.gathered = [];
      if (asks.owner === owner) readReporting(core, batch);
    });
  }
  asks.gathered.push(...fresh);
}

/** Once a list is installed: the snippets of listed notes that changed since they were read are read again. */
export function refreshStaleSnippets(core: StoreCore): void {
  if (core.snippetAsks.owner === null) return;
  const stale = staleIds(core, core.snippetAsks.askedFor.keys());
  if (stale.length > 0) readReporting(core, stale);
}
