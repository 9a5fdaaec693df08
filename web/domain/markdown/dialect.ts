// The notes' markdown dialect as extensions of the Lezer markdown parser. The editor's language
// and the link-scan parser (codeRanges.ts) are both built from these.
import {
  Emoji,
  GFM,
  Subscript,
  Superscript,
  type BlockContext,
  type DelimiterType,
  type InlineContext,
  type InlineParser,
  type LeafBlock,
  type LeafBlockParser,
  type Line,
  type MarkdownConfig,
  type MarkdownExtension,
} from '@lezer/markdown';
import { CALLOUT_HEAD_PATTERN } from './callouts';

/**
 * The base the dialect is added to: GitHub-flavoured markdown (tables, task lists, `~~`
 * strikethrough, bare web addresses), subscript, superscript and emoji shortcodes, without
 * setext headings.
 */
export const dialectBaseExtensions: MarkdownExtension = [GFM, Subscript, Superscript, Emoji, { remove: ['SetextHeading'] }];

const isWhiteSpace = (ch: string) => ch === '' || /\s/.test(ch);

/**
 * For one inline section and one delimiter character: `nextCloser[i]` is the smallest q >= i
 * where a pair starts with a non-white character right before it, `prevOpener[i]` the
 * largest q <= i where a pair starts with a non-white character right after it (-1: none).
 * Built once per section, so long lines full of pairs stay linear.
 */
interface PairTables {
  nextCloser: Int32Array;
  prevOpener: Int32Array;
  /** Offsets of the section's line feeds, ascending. */
  feeds: number[];
}

function pairTables(text: string, code: number): PairTables {
  const n = text.length;
  const isPair = (q: number) => text.charCodeAt(q) === code && text.charCodeAt(q + 1) === code;
  const nextCloser = new Int32Array(n + 1).fill(-1);
  for (let q = n - 1; q >= 0; q -= 1) {
    nextCloser[q] = q > 0 && isPair(q) && !isWhiteSpace(text.charAt(q - 1)) ? q : (nextCloser[q + 1] ?? -1);
  }
  const prevOpener = new Int32Array(n + 1).fill(-1);
  for (let q = 0; q <= n; q += 1) {
    const good = isPair(q) && !isWhiteSpace(text.charAt(q + 2));
    prevOpener[q] = good ? q : q > 0 ? (prevOpener[q - 1] ?? -1) : -1;
  }
  const feeds: number[] = [];
  for (let feed = text.indexOf('\n'); feed >= 0; feed = text.indexOf('\n', feed + 1)) feeds.push(feed);
  return { nextCloser, prevOpener, feeds };
}

/** Start and end of the line of `text` that holds offset `at`. */
function lineAround(feeds: readonly number[], length: number, at: number): { start: number; end: number } {
  let low = 0;
  let high = feeds.length;
  while (low < high) {
    const mid = (low + high) >> 1;
    if ((feeds[mid] ?? length) < at) low = mid + 1;
    else high = mid;
  }
  // feeds[low] is the first line feed at or after `at`.
  return { start: low > 0 ? (feeds[low - 1] ?? -1) + 1 : 0, end: feeds[low] ?? length };
}

/**
 * An inline parser for text between two pairs of `char` (`==`, `%%`). A pair can open when the
 * character after it is not white space and a later pair on the same line has a non-white
 * character right before it; it can close when the character before it is not white space and
 * an earlier pair on the same line has a non-white character right after it. Openers and
 * closers are matched like emphasis delimiters into `node` with two `mark` children.
 */
function doubleCharDelimiter(name: string, char: string, node: string, mark: string): InlineParser {
  const code = char.charCodeAt(0);
  const delimiter: DelimiterType = { resolve: node, mark };
  const tablesBySection = new WeakMap<InlineContext, PairTables>();
  return {
    name,
    after: 'Emphasis',
    parse(cx: InlineContext, next: number, pos: number): number {
      if (next !== code || cx.char(pos + 1) !== code) return -1;
      const text = cx.text;
      const at = pos - cx.offset;
      const before = at > 0 ? text.charAt(at - 1) : '';
      const after = text.charAt(at + 2);
      let tables = tablesBySection.get(cx);
      if (!tables) {
        tables = pairTables(text, code);
        tablesBySection.set(cx, tables);
      }
      // Only the line holding the pair is searched.
      const { start: lineStart, end: lineEnd } = lineAround(tables.feeds, text.length, at);
      const later = at + 3 <= text.length ? (tables.nextCloser[at + 3] ?? -1) : -1;
      const canOpen = !isWhiteSpace(after) && later >= 0 && later + 2 <= lineEnd;
      const earlier = at - 3 >= 0 ? (tables.prevOpener[at - 3] ?? -1) : -1;
      const canClose = !isWhiteSpace(before) && earlier >= lineStart;
      return cx.addDelimiter(delimiter, pos, pos + 2, canOpen, canClose);
    },
  };
}

const Highlight: MarkdownConfig = {
  defineNodes: ['Highlight', 'HighlightMark'],
  parseInline: [doubleCharDelimiter('Highlight', '=', 'Highlight', 'HighlightMark')],
};

const InlineComment: MarkdownConfig = {
  defineNodes: ['InlineComment', 'CommentMark'],
  parseInline: [doubleCharDelimiter('InlineComment', '%', 'InlineComment', 'CommentMark')],
};

/** A line inside a quote made of a single `>` (white space around it) and a callout head. */
const QUOTE_PREFIX = /^\s*>\s*$/;

class CalloutHeadParser implements LeafBlockParser {
  constructor(private readonly headLength: number) {}

  nextLine(): boolean {
    return false;
  }

  finish(cx: BlockContext, leaf: LeafBlock): boolean {
    const headEnd = leaf.start + this.headLength;
    cx.addLeafElement(
      leaf,
      cx.elt('Paragraph', leaf.start, leaf.start + leaf.content.length, [
        cx.elt('CalloutMark', leaf.start, headEnd),
        ...cx.parser.parseInline(leaf.content.slice(this.headLength), headEnd),
      ]),
    );
    return true;
  }
}

/**
 * Callouts: a paragraph directly inside a top-level block quote that begins with `[!type]`
 * (optionally followed by `+` or `-`) starts with a `CalloutMark` over the head.
 */
const CalloutHead: MarkdownConfig = {
  defineNodes: ['CalloutMark'],
  parseBlock: [
    {
      name: 'CalloutHead',
      before: 'LinkReference',
      leaf(cx: BlockContext, leaf: LeafBlock): LeafBlockParser | null {
        if (cx.depth !== 2 || cx.parentType().name !== 'Blockquote') return null;
        const head = CALLOUT_HEAD_PATTERN.exec(leaf.content);
        return head ? new CalloutHeadParser(head[0].length) : null;
      },
      // A callout head on its own quote line ends the paragraph before it, so one quote can
      // hold several callouts in a row.
      endLeaf(_cx: BlockContext, line: Line): boolean {
        return QUOTE_PREFIX.test(line.text.slice(0, line.pos)) && CALLOUT_HEAD_PATTERN.test(line.text.slice(line.pos));
      },
    },
  ],
};

/** A task marker at the start of a list item: `[ ]`, `[x]`, `[X]` or `[/]`, then a space or tab. */
const TASK_MARKER_PATTERN = /^\[[ xX/]\][ \t]/;

class TaskParser implements LeafBlockParser {
  nextLine(): boolean {
    return false;
  }

  finish(cx: BlockContext, leaf: LeafBlock): boolean {
    cx.addLeafElement(
      leaf,
      cx.elt('Task', leaf.start, leaf.start + leaf.content.length, [
        cx.elt('TaskMarker', leaf.start, leaf.start + 3),
        ...cx.parser.parseInline(leaf.content.slice(3), leaf.start + 3),
      ]),
    );
    return true;
  }
}

/** Task list items, with the in-progress marker `[/]` besides the standard ones. */
const TaskList: MarkdownConfig = {
  defineNodes: [{ name: 'Task', block: true }, 'TaskMarker'],
  parseBlock: [
    {
      name: 'TaskList',
      after: 'SetextHeading',
      leaf(cx: BlockContext, leaf: LeafBlock): LeafBlockParser | null {
        return TASK_MARKER_PATTERN.test(leaf.content) && cx.parentType().name === 'ListItem' ? new TaskParser() : null;
      },
    },
  ],
};

/**
 * The dialect's own extensions, added after the base: highlight, inline comment, callout head
 * and the task list that takes the place of the standard one.
 */
/**
 * A wiki link (`wikiLinks.ts`) whose title holds no backtick, angle bracket, backslash or square
 * bracket is one `WikiLink` element, its brackets `LinkMark`s and its title parsed inline between them. Left to the general link
 * rules, each `[` of a paragraph of many wiki links stays an open link bracket that every later
 * `]` looks back over, which makes such a paragraph take time in the square of its links; a title
 * with one of those characters still goes to the general rules, where a code span, an HTML tag or
 * an escape may take part of it.
 */
const WIKI_LINK_AT = /\[\[((?:[^\]\r\n]|\](?!\]))+)\]\]/y;
const GENERAL_RULES_CHARS = /[`<\\[]/;
const OPEN_BRACKET = 91;

const WikiLink: MarkdownConfig = {
  defineNodes: ['WikiLink'],
  parseInline: [
    {
      name: 'WikiLink',
      before: 'Link',
      parse(cx: InlineContext, next: number, pos: number): number {
        if (next !== OPEN_BRACKET || cx.char(pos + 1) !== OPEN_BRACKET) return -1;
        WIKI_LINK_AT.lastIndex = pos - cx.offset;
        const match = WIKI_LINK_AT.exec(cx.text);
        const title = match?.[1];
        if (match === null || title === undefined || GENERAL_RULES_CHARS.test(title)) return -1;
        const end = pos + match[0].length;
        const marks = [cx.elt('LinkMark', pos, pos + 2), cx.elt('LinkMark', end - 2, end)];
        return cx.addElement(cx.elt('WikiLink', pos, end, [marks[0]!, ...cx.parser.parseInline(title, pos + 2), marks[1]!]));
      },
    },
  ],
};

export const markdownDialectExtensions: MarkdownExtension = [Highlight, InlineComment, CalloutHead, TaskList, WikiLink];

/** The title line's range in the document (UTF-16 offsets, line break excluded). */
export interface TitleLineRange {
  from: number;
  to: number;
}

/**
 * Ends a leaf block that began on the title line before its next line is added, before any
 * other leaf parser (a table, a link reference) has seen that line.
 */
class TitleLineEnd implements LeafBlockParser {
  nextLine(cx: BlockContext, _line: Line, leaf: LeafBlock): boolean {
    for (const parser of leaf.parsers) {
      if (parser !== this && parser.finish(cx, leaf)) return true;
    }
    cx.addLeafElement(
      leaf,
      cx.elt('Paragraph', leaf.start, leaf.start + leaf.content.length, cx.parser.parseInline(leaf.content, leaf.start)),
    );
    return true;
  }

  finish(): boolean {
    return false;
  }
}

/**
 * The title line is always a block of its own: every leaf block (paragraph and the like) that
 * began on it ends there, so the second line always starts a new block. The block parser never
 * starts a block. `titleLine` answers the title line's range, or null when there is none.
 */
export function titleLineBlock(titleLine: () => TitleLineRange | null): MarkdownConfig {
  return {
    parseBlock: [
      {
        name: 'TitleLineBlock',
        before: 'LinkReference',
        leaf(_cx: BlockContext, leaf: LeafBlock): LeafBlockParser | null {
          const range = titleLine();
          return range && leaf.start >= range.from && leaf.start <= range.to ? new TitleLineEnd() : null;
        },
      },
    ],
  };
}

/** The three states of a task marker. */
export type TaskState = 'open' | 'inProgress' | 'done';

/** State of a task marker text (`[ ]`, `[/]`, `[x]`, `[X]`), or null for anything else. */
export function taskStateOf(marker: string): TaskState | null {
  switch (marker) {
    case '[ ]':
      return 'open';
    case '[/]':
      return 'inProgress';
    case '[x]':
    case '[X]':
      return 'done';
    default:
      return null;
  }
}

/** The marker a task toggle writes: open → in progress → done → open. */
export function nextTaskMarker(marker: string): string {
  switch (taskStateOf(marker)) {
    case 'open':
      return '[/]';
    case 'inProgress':
      return '[x]';
    default:
      return '[ ]';
  }
}
