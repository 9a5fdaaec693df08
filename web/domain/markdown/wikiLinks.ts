// Wiki links: a title in double square brackets, on one line, that may hold single `]`.
import { codeRangesOf, type CodeRange } from './codeRanges';

/**
 * `[[`, then one or more characters each of which is anything but `]`, CR or LF, or a `]` not
 * followed by another `]`, then `]]`. The captured group is the raw title. Not global: the scan
 * makes its own global copy, so the shared pattern keeps no match state.
 */
const WIKI_LINK_PATTERN = /\[\[((?:[^\]\r\n]|\](?!\]))+)\]\]/;

/** One wiki link of a text: UTF-16 offsets of the whole link (brackets included). */
export interface WikiLinkMatch {
  from: number;
  to: number;
  raw: string;
}

/**
 * Every wiki link of `text`, in order. A match for which `overlapsCode(from, to)` answers true
 * is skipped and the scan resumes one character after that match's start, so a link may begin
 * inside a skipped match.
 */
export function findWikiLinks(text: string, overlapsCode: (from: number, to: number) => boolean = () => false): WikiLinkMatch[] {
  const pattern = new RegExp(WIKI_LINK_PATTERN.source, 'g');
  const links: WikiLinkMatch[] = [];
  for (let match = pattern.exec(text); match; match = pattern.exec(text)) {
    const from = match.index;
    const to = from + match[0].length;
    if (overlapsCode(from, to)) {
      pattern.lastIndex = from + 1;
      continue;
    }
    links.push({ from, to, raw: match[1] ?? '' });
  }
  return links;
}

/**
 * Overlap test against ranges in document order that do not overlap each other. The scan asks
 * with starts that never decrease, so one pointer walks the ranges once.
 */
function overlapsOrderedRanges(ranges: readonly CodeRange[]) {
  let index = 0;
  return (from: number, to: number) => {
    while (index < ranges.length && (ranges[index]?.to ?? 0) <= from) index += 1;
    const range = ranges[index];
    return range !== undefined && range.from < to;
  };
}

/**
 * Raw titles of the wiki links outside code (fenced blocks, indented blocks, inline code), in
 * document order, duplicates kept. A text without `[[` holds none and is not parsed.
 */
export function extractWikiLinkTitles(text: string): string[] {
  if (!text.includes('[[')) return [];
  const ranges = codeRangesOf(text);
  return findWikiLinks(text, overlapsOrderedRanges(ranges)).map((link) => link.raw);
}

/** What `newestNoteId` needs of a note. */
export interface NoteTimestamp {
  id: string;
  updatedAt: number;
}

/**
 * The note with the greatest `updatedAt`; equal times go to the greater id (text comparison).
 * Null for an empty list.
 */
export function newestNoteId(notes: Iterable<NoteTimestamp>): string | null {
  let best: NoteTimestamp | null = null;
  for (const note of notes) {
    if (best === null || note.updatedAt > best.updatedAt || (note.updatedAt === best.updatedAt && note.id > best.id)) {
      best = note;
    }
  }
  return best?.id ?? null;
}
