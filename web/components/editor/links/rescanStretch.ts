// Where a text change makes the wiki links of the open note be looked for again. A change within
// short lines scans its whole lines again. Within a long line (a paste of thousands of links joined
// by blanks is one line) the scan of the whole line made every key resolve and mark each of its
// links anew, in the time of the line's length: there the stretch runs from where the earlier scan
// went on last before the change (after a link, or one character into a skipped match, as the scan
// itself goes on) to the first match past the change that the earlier scan found as well: from
// there on it finds what it found before.

import type { RangeSet, RangeValue, Text } from '@codemirror/state';
import { scanWikiLinks } from '../../../domain/markdown';

/** Lines at most this long are scanned again whole. */
export const WHOLE_LINE = 4096;

/** The layer's marks (mapped through the change): the links, and the matches skipped as code. */
export interface ScannedMarks {
  readonly decorations: RangeSet<RangeValue>;
  readonly skipped: RangeSet<RangeValue>;
}

function hasRange(set: RangeSet<RangeValue>, from: number, to: number): boolean {
  let found = false;
  set.between(from, from, (start, end) => {
    if (start === from && end === to) found = true;
    return found ? false : undefined;
  });
  return found;
}

/**
 * Where the earlier scan went on last at or before `pos` within the line starting at `lineFrom`:
 * after the last link ending there, or one character after the start of a skipped match ending
 * there; the line's start when none does.
 */
function resumeBefore(marks: ScannedMarks, lineFrom: number, pos: number): number {
  for (let width = 512; ; width *= 4) {
    const from = Math.max(lineFrom, pos - width);
    let resume = -1;
    marks.decorations.between(from, pos, (start, end) => {
      if (start >= from && end <= pos) resume = Math.max(resume, end);
    });
    marks.skipped.between(from, pos, (start, end) => {
      if (start >= from && end <= pos) resume = Math.max(resume, start + 1);
    });
    if (resume >= 0) return resume;
    if (from === lineFrom) return lineFrom;
  }
}

/**
 * The end of the stretch scanned again from `from` (where the earlier scan went on): the start of
 * the first match at or past `changeEnd` that the earlier scan found too (a link or a skipped match
 * with the same ends), or the line's end `lineTo`. Matches are taken as skipped where the earlier
 * scan skipped them, so this scan goes on as the earlier one did.
 */
function resyncAfter(doc: Text, marks: ScannedMarks, from: number, changeEnd: number, lineTo: number): number {
  const text = doc.sliceString(from, lineTo);
  const skippedBefore = (start: number, end: number) => hasRange(marks.skipped, from + start, from + end);
  for (const { match } of scanWikiLinks(text, 0, skippedBefore)) {
    const start = from + match.from;
    const end = from + match.to;
    if (start >= changeEnd && (hasRange(marks.decorations, start, end) || hasRange(marks.skipped, start, end))) return start;
  }
  return lineTo;
}

/**
 * The stretches of the new document to scan again after a change of `fromB`–`toB` (new offsets):
 * its whole lines when they are short, else from where the earlier scan went on to where it meets
 * the earlier scan again.
 */
export function rescanStretch(doc: Text, marks: ScannedMarks, fromB: number, toB: number): [number, number] {
  const first = doc.lineAt(fromB);
  const last = doc.lineAt(toB);
  if (last.to - first.from <= WHOLE_LINE) return [first.from, last.to];
  const from = resumeBefore(marks, first.from, fromB);
  return [from, resyncAfter(doc, marks, from, toB, last.to)];
}
