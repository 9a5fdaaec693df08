// Lookups over the list of note titles, built once per list object (not per keystroke). The list
// changes at every save of a note (its change time moves on) and holds every live note, so a new
// list that differs from the last one indexed in a few entries (the store shares the unchanged
// ones) patches that index instead of building it again over the whole vault.

import { newestNoteId } from '../../../domain/markdown';
import type { LinkNoteTitle } from './linkData';

interface Linkable {
  readonly note: LinkNoteTitle;
  readonly title: string;
  readonly lower: string;
}

export interface TitleIndex {
  /** Title to the newest note carrying exactly that title. */
  readonly newestByTitle: ReadonlyMap<string, string>;
  /** Note id to its title. */
  readonly titleById: ReadonlyMap<string, string | null>;
  /** How many notes carry each title. */
  readonly countByTitle: ReadonlyMap<string, number>;
  /** The notes a link may be completed with (a title without brackets), with the lower-cased title. */
  readonly linkable: readonly Linkable[];
}

/** The maps behind an index, kept to be patched for the next list. */
interface Built {
  readonly titles: readonly LinkNoteTitle[];
  readonly byTitle: Map<string, LinkNoteTitle[]>;
  readonly newestByTitle: Map<string, string>;
  readonly titleById: Map<string, string | null>;
  readonly countByTitle: Map<string, number>;
  readonly linkable: readonly Linkable[];
  /** For each entry of the list, where its note stands in `linkable` (-1: not linkable). */
  readonly linkAt: Int32Array;
}

/** Beyond this many changed entries a new index is built. */
const PATCH_LIMIT = 64;

const cache = new WeakMap<readonly LinkNoteTitle[], TitleIndex>();
let last: Built | null = null;

function linkableEntry(note: LinkNoteTitle): Linkable | null {
  const { title } = note;
  return title !== null && !title.includes('[') && !title.includes(']') ? { note, title, lower: title.toLowerCase() } : null;
}

function settleTitle(built: Built, title: string): void {
  const notes = built.byTitle.get(title);
  if (notes === undefined || notes.length === 0) {
    built.byTitle.delete(title);
    built.newestByTitle.delete(title);
    built.countByTitle.delete(title);
    return;
  }
  const newest = newestNoteId(notes);
  if (newest !== null) built.newestByTitle.set(title, newest);
  built.countByTitle.set(title, notes.length);
}

function addToTitle(built: Built, note: LinkNoteTitle): void {
  if (note.title === null) return;
  const notes = built.byTitle.get(note.title);
  if (notes === undefined) built.byTitle.set(note.title, [note]);
  else notes.push(note);
}

function build(titles: readonly LinkNoteTitle[]): Built {
  const byTitle = new Map<string, LinkNoteTitle[]>();
  const linkable: Linkable[] = [];
  const linkAt = new Int32Array(titles.length);
  const built: Built = { titles, byTitle, newestByTitle: new Map(), titleById: new Map(), countByTitle: new Map(), linkable, linkAt };
  titles.forEach((note, at) => {
    built.titleById.set(note.id, note.title);
    addToTitle(built, note);
    const entry = linkableEntry(note);
    linkAt[at] = entry === null ? -1 : linkable.push(entry) - 1;
  });
  for (const title of byTitle.keys()) settleTitle(built, title);
  return built;
}

/**
 * The last index patched for `titles`, or null when the lists differ in more than a few entries or
 * otherwise than by entries replaced in place (same note) and entries appended.
 */
function patch(previous: Built, titles: readonly LinkNoteTitle[]): Built | null {
  const before = previous.titles;
  if (titles.length < before.length || titles.length - before.length > PATCH_LIMIT) return null;
  const replaced: [LinkNoteTitle, LinkNoteTitle][] = [];
  for (let i = 0; i < before.length; i += 1) {
    const now = titles[i]!;
    const then = before[i]!;
    if (now === then) continue;
    if (now.id !== then.id || replaced.length === PATCH_LIMIT) return null;
    replaced.push([then, now]);
  }
  const appended = titles.slice(before.length);
  if (appended.some((note) => previous.titleById.has(note.id))) return null;
  // The linkable entries keep their places: a replaced note's entry is swapped in place, appended
  // notes come last. A note that becomes linkable or stops being so moves the others: rebuilt.
  const linkable = [...previous.linkable];
  for (let i = 0; i < before.length; i += 1) {
    if (titles[i] === before[i]) continue;
    const entry = linkableEntry(titles[i]!);
    const at = previous.linkAt[i]!;
    if ((entry === null) !== at < 0) return null;
    if (entry !== null) linkable[at] = entry;
  }
  const linkAt = new Int32Array(titles.length);
  linkAt.set(previous.linkAt);
  appended.forEach((note, k) => {
    const entry = linkableEntry(note);
    linkAt[before.length + k] = entry === null ? -1 : linkable.push(entry) - 1;
  });
  const touched = new Set<string>();
  for (const [then, now] of replaced) {
    if (then.title !== null) {
      const notes = previous.byTitle.get(then.title);
      if (notes !== undefined)
        previous.byTitle.set(
          then.title,
          notes.filter((note) => note !== then),
        );
      touched.add(then.title);
    }
    previous.titleById.set(now.id, now.title);
    addToTitle(previous, now);
    if (now.title !== null) touched.add(now.title);
  }
  for (const note of appended) {
    previous.titleById.set(note.id, note.title);
    addToTitle(previous, note);
    if (note.title !== null) touched.add(note.title);
  }
  for (const title of touched) settleTitle(previous, title);
  return { ...previous, titles, linkable, linkAt };
}

export function titleIndexOf(titles: readonly LinkNoteTitle[]): TitleIndex {
  let index = cache.get(titles);
  if (index === undefined) {
    const built = (last !== null ? patch(last, titles) : null) ?? build(titles);
    last = built;
    index = {
      newestByTitle: built.newestByTitle,
      titleById: built.titleById,
      countByTitle: built.countByTitle,
      linkable: built.linkable,
    };
    cache.set(titles, index);
  }
  return index;
}
