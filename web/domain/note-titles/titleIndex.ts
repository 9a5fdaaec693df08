// Lookups over the list of note titles, built once per list object (not per keystroke). The list
// changes at every save of a note (its change time moves on) and holds every live note, so a new
// list that differs from the last one indexed in a few entries (the store shares the unchanged
// ones) patches that index instead of building it again over the whole vault. A whole new list
// (the first one of a big vault) can be readied in slices before it is shown, so that no frame
// waits for the whole build.

import { newestNoteId } from '../markdown';
import { runStepsInSlices } from '../../platform/idle/idleSlice';

/** One live note, as links and completion need it. */
export interface LinkNoteTitle {
  readonly id: string;
  readonly title: string | null;
  readonly createdAt: number;
  readonly updatedAt: number;
}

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
  /**
   * Rises whenever what a link or the completion shows may differ from the index before: a note
   * came or went, a title changed, or a note changed whose title another note carries too (which of
   * them a link leads to, and the dates the completion shows them with, follow the change times).
   * It stays when only the change time of notes whose titles no other note carries moved on.
   */
  readonly resolution: number;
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
  readonly resolution: number;
}

/** Beyond this many changed entries a new index is built. */
const PATCH_LIMIT = 64;

const cache = new WeakMap<readonly LinkNoteTitle[], TitleIndex>();
let last: Built | null = null;
let resolutions = 0;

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

/** How many entries a build takes between two looks at the clock. */
const BUILD_STEP = 1024;

/** The build of a whole index, in steps of some entries (a plain build runs them all at once). */
function* buildSteps(titles: readonly LinkNoteTitle[]): Generator<void, Built> {
  const byTitle = new Map<string, LinkNoteTitle[]>();
  const linkable: Linkable[] = [];
  const linkAt = new Int32Array(titles.length);
  const built: Built = {
    titles,
    byTitle,
    newestByTitle: new Map(),
    titleById: new Map(),
    countByTitle: new Map(),
    linkable,
    linkAt,
    resolution: ++resolutions,
  };
  for (let at = 0; at < titles.length; at += 1) {
    const note = titles[at]!;
    built.titleById.set(note.id, note.title);
    addToTitle(built, note);
    const entry = linkableEntry(note);
    linkAt[at] = entry === null ? -1 : linkable.push(entry) - 1;
    if (at % BUILD_STEP === BUILD_STEP - 1) yield;
  }
  let settled = 0;
  for (const title of byTitle.keys()) {
    settleTitle(built, title);
    settled += 1;
    if (settled % BUILD_STEP === 0) yield;
  }
  return built;
}

function build(titles: readonly LinkNoteTitle[]): Built {
  const steps = buildSteps(titles);
  for (;;) {
    const step = steps.next();
    if (step.done === true) return step.value;
  }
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
  const shown =
    appended.length > 0 ||
    replaced.some(([then, now]) => then.title !== now.title) ||
    [...touched].some((title) => (previous.countByTitle.get(title) ?? 0) > 1);
  return { ...previous, titles, linkable, linkAt, resolution: shown ? ++resolutions : previous.resolution };
}

function remember(titles: readonly LinkNoteTitle[], built: Built): TitleIndex {
  last = built;
  const index: TitleIndex = {
    newestByTitle: built.newestByTitle,
    titleById: built.titleById,
    countByTitle: built.countByTitle,
    linkable: built.linkable,
    resolution: built.resolution,
  };
  cache.set(titles, index);
  return index;
}

export function titleIndexOf(titles: readonly LinkNoteTitle[]): TitleIndex {
  return cache.get(titles) ?? remember(titles, (last !== null ? patch(last, titles) : null) ?? build(titles));
}

/**
 * Whether links and the completion show the same over `newer` as over `older`, an earlier list
 * that was indexed (its index is not made here: a list not indexed answers false).
 */
export function sameLinkResolution(older: readonly LinkNoteTitle[], newer: readonly LinkNoteTitle[]): boolean {
  if (older === newer) return true;
  const before = cache.get(older);
  return before !== undefined && before.resolution === titleIndexOf(newer).resolution;
}

/** The time one slice of `readyTitleIndex` works before it pauses. */
const SLICE_MS = 8;

/**
 * Readies the index of `titles` so that `titleIndexOf` answers it at once: a patch of the last
 * index as `titleIndexOf` would make it, or else a whole build in slices of a few milliseconds with
 * `pause` awaited between them. An index asked for meanwhile is built at once, and this one stops.
 */
export async function readyTitleIndex(
  titles: readonly LinkNoteTitle[],
  pause: () => Promise<void>,
  now: () => number = () => performance.now(),
): Promise<void> {
  if (cache.has(titles)) return;
  const patched = last !== null ? patch(last, titles) : null;
  if (patched !== null) {
    remember(titles, patched);
    return;
  }
  const built = await runStepsInSlices(buildSteps(titles), { pause, now, sliceMs: SLICE_MS, proceed: () => !cache.has(titles) });
  if (built !== null && !cache.has(titles)) remember(titles, built);
}
