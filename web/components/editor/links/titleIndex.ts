// Lookups over the list of note titles, built once per list object (not per keystroke).

import { newestNoteId } from '../../../domain/markdown';
import type { LinkNoteTitle } from './linkData';

export interface TitleIndex {
  /** Title to the newest note carrying exactly that title. */
  readonly newestByTitle: ReadonlyMap<string, string>;
  /** Note id to its title. */
  readonly titleById: ReadonlyMap<string, string | null>;
  /** How many notes carry each title. */
  readonly countByTitle: ReadonlyMap<string, number>;
  /** The notes a link may be completed with (a title without brackets), with the lower-cased title. */
  readonly linkable: readonly { readonly note: LinkNoteTitle; readonly title: string; readonly lower: string }[];
}

const cache = new WeakMap<readonly LinkNoteTitle[], TitleIndex>();

function buildTitleIndex(titles: readonly LinkNoteTitle[]): TitleIndex {
  const byTitle = new Map<string, LinkNoteTitle[]>();
  const titleById = new Map<string, string | null>();
  const linkable: { note: LinkNoteTitle; title: string; lower: string }[] = [];
  for (const note of titles) {
    titleById.set(note.id, note.title);
    if (note.title === null) continue;
    const list = byTitle.get(note.title);
    if (list === undefined) byTitle.set(note.title, [note]);
    else list.push(note);
    if (!note.title.includes('[') && !note.title.includes(']')) {
      linkable.push({ note, title: note.title, lower: note.title.toLowerCase() });
    }
  }
  const newestByTitle = new Map<string, string>();
  const countByTitle = new Map<string, number>();
  for (const [title, notes] of byTitle) {
    const newest = newestNoteId(notes);
    if (newest !== null) newestByTitle.set(title, newest);
    countByTitle.set(title, notes.length);
  }
  return { newestByTitle, titleById, countByTitle, linkable };
}

export function titleIndexOf(titles: readonly LinkNoteTitle[]): TitleIndex {
  let index = cache.get(titles);
  if (index === undefined) {
    index = buildTitleIndex(titles);
    cache.set(titles, index);
  }
  return index;
}
