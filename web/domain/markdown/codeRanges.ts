// Code ranges of a whole text, found by the link-scan parser: the dialect built on the plain
// Lezer markdown parser, with the text's first line as the title line.
import type { Tree } from '@lezer/common';
import { parser as baseParser } from '@lezer/markdown';
import { dialectBaseExtensions, markdownDialectExtensions, titleLineBlock, type TitleLineRange } from './dialect';

/** A range of code in a text (UTF-16 offsets, end excluded). */
export interface CodeRange {
  from: number;
  to: number;
}

const CODE_NODES = new Set(['FencedCode', 'CodeBlock', 'InlineCode']);

// Parsing is synchronous, so the title line of the text being parsed can live here.
let scannedTitleLine: TitleLineRange | null = null;

const linkScanParser = baseParser.configure([dialectBaseExtensions, markdownDialectExtensions, titleLineBlock(() => scannedTitleLine)]);

/** Syntax tree of a whole text by the link-scan parser; the title line is the first line. */
export function parseLinkScanTree(text: string): Tree {
  const feed = text.indexOf('\n');
  const previous = scannedTitleLine;
  scannedTitleLine = { from: 0, to: feed < 0 ? text.length : feed };
  try {
    return linkScanParser.parse(text);
  } finally {
    scannedTitleLine = previous;
  }
}

/** Ranges of the `FencedCode`, `CodeBlock` and `InlineCode` nodes of `text`, in document order. */
export function codeRangesOf(text: string): CodeRange[] {
  const ranges: CodeRange[] = [];
  parseLinkScanTree(text).iterate({
    enter(node) {
      if (!CODE_NODES.has(node.name)) return undefined;
      ranges.push({ from: node.from, to: node.to });
      return false;
    },
  });
  return ranges;
}
