// A note's text without its markup, as cards and rows show it: heading, quote and callout marks,
// emphasis, strike, highlight, comment and code marks, link brackets and addresses, escapes and
// code fences go; a task's bullet and box become ☐ or ☑ and any other bullet •, as the editor
// draws them. Runs of text that carry a flag (search matches) keep it on the characters that stay;
// a piece cut out of a longer text is stripped within that text, so marks cut at its edges go too.
import type { SyntaxNodeRef, Tree } from '@lezer/common';
import { parser as baseParser } from '@lezer/markdown';
import { dialectBaseExtensions, markdownDialectExtensions, taskStateOf } from './dialect';
import { findWikiLinks } from './wikiLinks';

const plainParser = baseParser.configure([dialectBaseExtensions, markdownDialectExtensions]);

/** One replacement of the text (UTF-16 offsets, end excluded). */
interface Edit {
  readonly from: number;
  readonly to: number;
  readonly insert: string;
}

const INLINE_MARKS = new Set(['EmphasisMark', 'StrikethroughMark', 'HighlightMark', 'CommentMark']);
const LINKS = new Set(['Link', 'Image']);

/** The end of the blanks (spaces and tabs) from `pos` on. */
function afterBlanks(text: string, pos: number): number {
  let end = pos;
  while (text[end] === ' ' || text[end] === '\t') end += 1;
  return end;
}

/** The start of the blanks that end right before `pos`. */
function beforeBlanks(text: string, pos: number): number {
  let start = pos;
  while (text[start - 1] === ' ' || text[start - 1] === '\t') start -= 1;
  return start;
}

function nodeEdits(text: string, tree: Tree): Edit[] {
  const edits: Edit[] = [];
  const remove = (from: number, to: number) => {
    if (to > from) edits.push({ from, to, insert: '' });
  };
  tree.iterate({
    enter(node: SyntaxNodeRef) {
      const { name, from, to } = node;
      if (name === 'HeaderMark' && node.node.prevSibling !== null) remove(beforeBlanks(text, from), to);
      else if (name === 'HeaderMark' || name === 'QuoteMark' || name === 'CalloutMark') remove(from, afterBlanks(text, to));
      else if (INLINE_MARKS.has(name)) remove(from, to);
      else if (name === 'Escape') remove(from, from + 1);
      else if (name === 'InlineCode') {
        for (let mark = node.node.firstChild; mark !== null; mark = mark.nextSibling)
          if (mark.name === 'CodeMark') remove(mark.from, mark.to);
        return false;
      } else if (name === 'FencedCode') {
        const open = node.node.firstChild;
        const close = node.node.lastChild;
        if (open !== null) {
          const lineEnd = text.indexOf('\n', open.to);
          remove(open.from, lineEnd < 0 ? to : lineEnd + 1);
        }
        if (close !== null && close !== open && close.name === 'CodeMark') remove(Math.max(from, close.from - 1), close.to);
        return false;
      } else if (LINKS.has(name)) {
        // Only the label stays: "[label](address "title")" and "![label](address)".
        const marks = node.node.getChildren('LinkMark');
        const open = marks[0];
        const close = marks[1];
        if (open === undefined || close === undefined) return undefined;
        remove(from, open.to);
        remove(close.from, to);
      } else if (name === 'ListMark') {
        const bullet = text.slice(from, to);
        if (!/^[0-9]/.test(bullet) && node.node.nextSibling?.name !== 'Task') edits.push({ from, to, insert: '•' });
      } else if (name === 'Task') {
        const marker = node.node.firstChild;
        const item = node.node.parent;
        const bullet = item?.firstChild;
        if (marker === null || marker.name !== 'TaskMarker') return undefined;
        const box = taskStateOf(text.slice(marker.from, marker.to)) === 'done' ? '☑' : '☐';
        const start = bullet !== null && bullet !== undefined && bullet.name === 'ListMark' ? bullet.from : marker.from;
        edits.push({ from: start, to: marker.to, insert: box });
      }
      return undefined;
    },
  });
  return edits;
}

/** The replacements that take the markup out of `text`, in order and not overlapping. */
function plainEdits(text: string): Edit[] {
  const tree = plainParser.parse(text);
  const code: { from: number; to: number }[] = [];
  tree.iterate({
    enter(node) {
      if (node.name !== 'FencedCode' && node.name !== 'CodeBlock' && node.name !== 'InlineCode') return undefined;
      code.push({ from: node.from, to: node.to });
      return false;
    },
  });
  const links = findWikiLinks(text, (from, to) => code.some((range) => range.from < to && from < range.to));
  const edits: Edit[] = links.flatMap((link) => [
    { from: link.from, to: link.from + 2, insert: '' },
    { from: link.to - 2, to: link.to, insert: '' },
  ]);
  // A wiki link's title is taken as it is: the parser reads its inner brackets as a link.
  const inWikiLink = (edit: Edit) => links.some((link) => edit.from < link.to && link.from < edit.to);
  for (const edit of nodeEdits(text, tree)) if (!inWikiLink(edit)) edits.push(edit);
  edits.sort((a, b) => a.from - b.from || a.to - b.to);
  const ordered: Edit[] = [];
  let end = 0;
  for (const edit of edits) {
    if (edit.from < end) continue;
    ordered.push(edit);
    end = edit.to;
  }
  return ordered;
}

/** `text` without its markup. */
export function plainText(text: string): string {
  return plainRuns([{ text, matched: false }])
    .map((run) => run.text)
    .join('');
}

/** A text without any of these characters, and without a line starting like a bullet, has no markup to take out. */
const MARKUP_CHAR = /[#>*_~=%`[\\]|(?:^|\n)[ \t]*[-+][ \t]/;

export interface FlaggedRun {
  readonly text: string;
  readonly matched: boolean;
}

/**
 * The runs without the markup of their joined text. A kept character keeps its run's flag; a
 * task box is flagged when any character it stands for was. Neighbours with the same flag are
 * joined and empty runs dropped.
 */
export function plainRuns(runs: readonly FlaggedRun[]): FlaggedRun[] {
  return plainRunsWithin('', runs, '');
}

/** Flag of a character of the text around the runs: stripped with them, never returned. */
const AROUND = -1;

/**
 * `plainRuns` of runs cut out of a longer text, `before` and `after` being the text around them:
 * the markup is found in the whole text, and only what stands for the runs' characters is
 * returned. A mark the cut split in two goes as a whole; a task box one of whose characters is in
 * the runs is returned.
 */
export function plainRunsWithin(before: string, runs: readonly FlaggedRun[], after: string): FlaggedRun[] {
  const text = before + runs.map((run) => run.text).join('') + after;
  const flags: number[] = new Array<number>(before.length).fill(AROUND);
  for (const run of runs) for (let i = 0; i < run.text.length; i += 1) flags.push(run.matched ? 1 : 0);
  for (let i = 0; i < after.length; i += 1) flags.push(AROUND);
  const out: FlaggedRun[] = [];
  const push = (piece: string, matched: boolean) => {
    if (piece === '') return;
    const last = out[out.length - 1];
    if (last !== undefined && last.matched === matched) out[out.length - 1] = { text: last.text + piece, matched };
    else out.push({ text: piece, matched });
  };
  const keep = (from: number, to: number) => {
    let start = from;
    for (let i = from + 1; i <= to; i += 1) {
      if (i === to || flags[i] !== flags[start]) {
        if (flags[start] !== AROUND) push(text.slice(start, i), flags[start] === 1);
        start = i;
      }
    }
  };
  let pos = 0;
  for (const edit of MARKUP_CHAR.test(text) ? plainEdits(text) : []) {
    keep(pos, edit.from);
    const stands = flags.slice(edit.from, edit.to);
    if (stands.some((flag) => flag !== AROUND)) push(edit.insert, stands.includes(1));
    pos = edit.to;
  }
  keep(pos, text.length);
  return out;
}
