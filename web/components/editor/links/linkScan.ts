// Finding and resolving the wiki links of one stretch of the open note, as marks that carry the
// resolved link, and the matches skipped because they overlap code.

import { RangeValue, type EditorState, type Range } from '@codemirror/state';
import { Decoration } from '@codemirror/view';
import { findWikiLinks } from '../../../domain/markdown';
import type { LinkData } from './linkData';
import { resolveWikiLink, type WikiLinkRange } from './resolveWikiLinks';

/** What a link mark carries: the resolved link without its offsets (the mark holds those). */
export type LinkInfo = Omit<WikiLinkRange, 'from' | 'to'>;

/** A match left out because it overlaps code; its line is scanned again when that changes. */
export class SkippedMatch extends RangeValue {}
const skippedMatch = new SkippedMatch();

export interface ScannedSpan {
  readonly marks: Range<Decoration>[];
  readonly skipped: Range<SkippedMatch>[];
}

export function linkInfoOf(mark: Decoration): LinkInfo {
  return (mark.spec as { link: LinkInfo }).link;
}

/** The links of [from, to) (whole lines) outside code and after the title line, with the skipped matches. */
export function scanLinkSpan(
  state: EditorState,
  from: number,
  to: number,
  titleLineEnd: number,
  overlapsCode: (from: number, to: number) => boolean,
  data: LinkData,
): ScannedSpan {
  const marks: Range<Decoration>[] = [];
  const skipped: Range<SkippedMatch>[] = [];
  const text = state.sliceDoc(from, to);
  if (!text.includes('[[')) return { marks, skipped };
  const overlaps = (start: number, end: number) => {
    if (!overlapsCode(from + start, from + end)) return false;
    skipped.push(skippedMatch.range(from + start, from + end));
    return true;
  };
  for (const match of findWikiLinks(text, overlaps)) {
    const link = resolveWikiLink({ from: from + match.from, to: from + match.to, raw: match.raw }, data);
    if (link.from < titleLineEnd) continue;
    const { from: linkFrom, to: linkTo, ...info } = link;
    marks.push(Decoration.mark({ class: link.cssClass, link: info }).range(linkFrom, linkTo));
  }
  return { marks, skipped };
}
