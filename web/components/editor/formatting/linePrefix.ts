// The markup at the start of a line, read from the syntax tree: list marks (with their task box),
// quote marks, a callout head, and where the chain of these prefixes ends.

import type { Line } from '@codemirror/state';
import type { SyntaxNode, Tree } from '@lezer/common';

export interface ListMarkerInfo {
  readonly markerStart: number;
  readonly marker: string;
  /** Where the item's content or task box starts. */
  readonly separatorEnd: number;
  /** The task box text (`[ ]`, `[/]`, `[x]`), or null. */
  readonly checkbox: string | null;
  readonly checkboxStart: number;
  /** One past the task box (and its space), else `separatorEnd`. */
  readonly end: number;
}

interface QuoteMarkInfo {
  readonly markerStart: number;
  readonly end: number;
}

export interface LinePrefix {
  readonly listMarkers: readonly ListMarkerInfo[];
  readonly quoteMarks: readonly QuoteMarkInfo[];
  readonly calloutHead: boolean;
  /** End of the chain of prefixes from column 0 (0 when the line starts with text). */
  readonly chainEnd: number;
}

const LONE_MARK = /^([ \t]*)([-*+]|[0-9]+[.)])[ \t]*$/;

function listMarker(line: Line, mark: SyntaxNode): ListMarkerInfo {
  const markerStart = mark.from - line.from;
  const afterMark = mark.to - line.from + 1;
  const content = mark.nextSibling;
  const onLine = content !== null && content.from <= line.to && content.name !== 'CodeBlock';
  const separatorEnd = onLine ? content.from - line.from : afterMark;
  const box = content?.name === 'Task' && onLine ? content.getChild('TaskMarker') : null;
  const checkbox = box === null ? null : line.text.slice(box.from - line.from, box.to - line.from);
  const checkboxStart = box === null ? separatorEnd : box.from - line.from;
  const end = box === null ? separatorEnd : box.to - line.from + 1;
  return { markerStart, marker: line.text.slice(markerStart, mark.to - line.from), separatorEnd, checkbox, checkboxStart, end };
}

function blankBetween(text: string, from: number, to: number): boolean {
  return /^[ \t]*$/.test(text.slice(from, to));
}

function prefixChainEnd(text: string, items: readonly { markerStart: number; end: number }[]): number {
  let end = 0;
  for (const item of [...items].sort((a, b) => a.markerStart - b.markerStart)) {
    if (item.markerStart < end || !blankBetween(text, end, item.markerStart)) break;
    end = Math.min(item.end, text.length);
  }
  return end;
}

/** Reads the prefixes of `line` from `tree`. */
export function analyseLine(tree: Tree, line: Line): LinePrefix {
  const listMarkers: ListMarkerInfo[] = [];
  const quoteMarks: QuoteMarkInfo[] = [];
  let calloutHead = false;
  let continuesParagraph = false;
  tree.iterate({
    from: line.from,
    to: line.to,
    enter(ref) {
      if (ref.name === 'ListMark' && ref.from >= line.from) listMarkers.push(listMarker(line, ref.node));
      else if (ref.name === 'QuoteMark' && ref.from >= line.from) {
        let end = ref.to - line.from;
        while (end < line.text.length && (line.text[end] === ' ' || line.text[end] === '\t')) end += 1;
        quoteMarks.push({ markerStart: ref.from - line.from, end });
      } else if (ref.name === 'CalloutMark' && ref.from >= line.from) calloutHead = true;
      else if (ref.name === 'Paragraph' && ref.from < line.from) continuesParagraph = true;
      return true;
    },
  });
  const lone = LONE_MARK.exec(line.text);
  if (listMarkers.length === 0 && continuesParagraph && lone) {
    const markerStart = (lone[1] ?? '').length;
    const marker = lone[2] ?? '';
    const separatorEnd = markerStart + marker.length + 1;
    listMarkers.push({ markerStart, marker, separatorEnd, checkbox: null, checkboxStart: separatorEnd, end: separatorEnd });
  }
  listMarkers.sort((a, b) => a.markerStart - b.markerStart);
  quoteMarks.sort((a, b) => a.markerStart - b.markerStart);
  return { listMarkers, quoteMarks, calloutHead, chainEnd: prefixChainEnd(line.text, [...listMarkers, ...quoteMarks]) };
}

const TEXT_PREFIX = /^(?:[ \t]*(?:>[ \t]?|(?:[-*+]|[0-9]+[.)])(?:[ \t]+\[[ xX/]\])?[ \t]+))*/;

/** The prefix chain end of a line's text, read from the text alone (for a line not yet parsed). */
export function textPrefixChainEnd(text: string): number {
  return TEXT_PREFIX.exec(text)?.[0].length ?? 0;
}
