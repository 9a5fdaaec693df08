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

/** One match of the scan: a link, or a match left out because it overlaps code (`skipped`). */
export interface WikiLinkScanStep {
  readonly match: WikiLinkMatch;
  readonly skipped: boolean;
}

/**
 * The matches of `text` in order, the scan starting at offset `start`: after a link it goes on at
 * its end, after a match for which `overlapsCode(from, to)` answers true (skipped) one character
 * after that match's start, so a link may begin inside a skipped match. A match spans no line break
 * and depends on its own text alone: a scan that starts where an earlier scan went on (after a link
 * or a skipped match) finds what that one found from there.
 */
export function* scanWikiLinks(
  text: string,
  start = 0,
  overlapsCode: (from: number, to: number) => boolean = () => false,
): Generator<WikiLinkScanStep> {
  const pattern = new RegExp(WIKI_LINK_PATTERN.source, 'g');
  pattern.lastIndex = start;
  for (let found = pattern.exec(text); found; found = pattern.exec(text)) {
    const from = found.index;
    const to = from + found[0].length;
    const skipped = overlapsCode(from, to);
    if (skipped) pattern.lastIndex = from + 1;
    yield { match: { from, to, raw: found[1] ?? '' }, skipped };
  }
}

/**
 * Every wiki link of `text`, in order. A match for which `overlapsCode(from, to)` answers true
 * is skipped and the scan resumes one character after that match's start, so a link may begin
 * inside a skipped match.
 */
export function findWikiLinks(text: string, overlapsCode: (from: number, to: number) => boolean = () => false): WikiLinkMatch[] {
  const links: WikiLinkMatch[] = [];
  for (const { match, skipped } of scanWikiLinks(text, 0, overlapsCode)) if (!skipped) links.push(match);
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
