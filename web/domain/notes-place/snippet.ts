// What a card or row shows of a note's text: the body after the title line, and the search
// snippet with the title line cut off and its markup taken out (the store does both when the
// snippet is read).

import { plainRunsWithin, plainText } from '../markdown';
import { SNIPPET_ELLIPSIS, type SnippetPart } from '../search';

/** The content after its first line (empty when there is no second line). */
export function bodyOf(content: string): string {
  const newline = content.indexOf('\n');
  return newline < 0 ? '' : content.slice(newline + 1);
}

/** The body as a card or row shows it: its plain text, without the markup, trimmed. */
export function plainBodyOf(content: string): string {
  return plainText(bodyOf(content)).trim();
}

/**
 * The text of a card's or row's body: the plain body, the empty text when there is none, and one
 * blank line while the preview is still being read (the same height as the empty text's line).
 */
export function cardBodyText(body: string | null, emptyText: string): string {
  if (body === null) return '\u00a0';
  return body !== '' ? body : emptyText;
}

/**
 * A body snippet as a card or row shows it: its title line cut off (`trimmedBodySnippet`), its
 * markup taken out as from the plain body, the matches staying on their characters, with no blank
 * at its start or end; null when no matched text remains. The snippet is stripped where it stands
 * in `content` (the start of the note's text), so marks its window cut through go too. A snippet
 * from further on is stripped on its own: a word cut at its edge goes (unless it holds a match),
 * and a mark whose partner the cut left out gets it back in the text around it.
 */
export function cardSnippet(parts: readonly SnippetPart[], content: string): SnippetPart[] | null {
  const trimmed = trimmedBodySnippet(parts, content);
  if (trimmed === null) return null;
  let runs = [...trimmed];
  const cutStart = dropEllipsis(runs, 0);
  const cutEnd = dropEllipsis(runs, runs.length - 1);
  const window = runs.map((run) => run.text).join('');
  const dropped = joinedLength(parts) - joinedLength(trimmed);
  const at = window === '' ? -1 : content.indexOf(window, cutStart ? 0 : dropped);
  let context: [string, string];
  if (at >= 0) context = [content.slice(0, at), content.slice(at + window.length)];
  else {
    runs = withoutCutWords(runs, cutStart, cutEnd);
    context = cutContext(runs.map((run) => run.text).join(''), cutStart, cutEnd);
  }
  const plain = trimBlanks(plainRunsWithin(context[0], runs, context[1]));
  if (!plain.some((p) => p.matched && p.text !== '')) return null;
  if (cutStart) plain.unshift({ text: SNIPPET_ELLIPSIS, matched: false });
  if (cutEnd) plain.push({ text: SNIPPET_ELLIPSIS, matched: false });
  return joinAlike(plain);
}

const joinedLength = (parts: readonly SnippetPart[]) => parts.reduce((sum, part) => sum + part.text.length, 0);

/** Takes the ellipsis a full-text snippet puts at a cut edge off the run at `index`; true when there was one. */
function dropEllipsis(runs: SnippetPart[], index: number): boolean {
  const run = runs[index];
  if (run === undefined || run.matched) return false;
  if (index === 0 ? !run.text.startsWith(SNIPPET_ELLIPSIS) : !run.text.endsWith(SNIPPET_ELLIPSIS)) return false;
  const text = index === 0 ? run.text.slice(SNIPPET_ELLIPSIS.length) : run.text.slice(0, run.text.length - SNIPPET_ELLIPSIS.length);
  runs[index] = { text, matched: false };
  return true;
}

/** Marks written doubled; one of them alone on a cut line lost its partner to the cut. */
const DOUBLED_MARKS = ['**', '__', '~~', '==', '%%'];
/** A task box at the start of a line whose bullet the cut left out. */
const BARE_TASK_BOX = /^[ \t]*\[[^\]\n]\][ \t]/;
const BLANK = /\s/;
/** The end of a task box the cut went through. */
const BOX_TAIL = /^[^\n\]]?\][ \t]/;
/** A line start with a list mark and part of a task box at most. */
const BARE_ITEM_START = /^[ \t]*(?:[-*+]|[0-9]+[.)])(?:[ \t]+\[[^\]\n]?\]?)?[ \t]*$/;
/** Characters of marks written doubled, of which a cut can leave one alone. */
const HALF_MARKS = '*_~=%[]';

/** The runs without the word each cut edge went through, unless that word holds a match or a task box. */
function withoutCutWords(runs: readonly SnippetPart[], cutStart: boolean, cutEnd: boolean): SnippetPart[] {
  const text = runs.map((run) => run.text).join('');
  const matched: boolean[] = runs.flatMap((run) => Array.from({ length: run.text.length }, () => run.matched));
  let from = 0;
  let to = text.length;
  if (cutStart && !BARE_TASK_BOX.test(text)) {
    const boxTail = BOX_TAIL.exec(text)?.[0].length ?? 0;
    const blank = boxTail > 0 ? boxTail : text.search(BLANK);
    if (blank > 0 && !matched.slice(0, blank).includes(true)) from = blank;
  }
  if (cutEnd) {
    let blank = to;
    while (blank > from && !BLANK.test(text[blank - 1] ?? '')) blank -= 1;
    if (blank > from && blank < to && !matched.slice(blank, to).includes(true)) to = blank;
    // A last line that the cut left with only a list mark (and part of a task box) says nothing.
    const lineStart = text.lastIndexOf('\n', to - 1) + 1;
    if (lineStart > from && BARE_ITEM_START.test(text.slice(lineStart, to))) to = lineStart;
  }
  const out: SnippetPart[] = [];
  let pos = 0;
  for (const run of runs) {
    const start = Math.max(from, pos);
    const end = Math.min(to, pos + run.text.length);
    if (end > start) out.push({ text: run.text.slice(start - pos, end - pos), matched: run.matched });
    pos += run.text.length;
  }
  return out;
}

/**
 * The text around a window whose place in the note is not known, as far as its cut lines show it:
 * the partner of each doubled mark left alone on the first (last) line, the brackets of a wiki link
 * cut open, and the bullet of a task box the first line starts with.
 */
function cutContext(window: string, cutStart: boolean, cutEnd: boolean): [string, string] {
  const newline = window.indexOf('\n');
  const first = newline < 0 ? window : window.slice(0, newline);
  const last = window.slice(window.lastIndexOf('\n') + 1);
  let before = '';
  let after = '';
  if (cutStart && BARE_TASK_BOX.test(first)) before = '- ';
  else if (cutStart) {
    // One character of a doubled mark at the edge: the cut took its partner.
    const edge = first[0] ?? '';
    if (HALF_MARKS.includes(edge) && first[1] !== edge) before = edge;
    const line = before + first;
    // A mark left alone that closes a run (text before it) lost its opening partner.
    for (const mark of DOUBLED_MARKS) if (line.split(mark).length % 2 === 0 && closes(line, line.indexOf(mark))) before = mark + before;
    const close = line.indexOf(']]');
    if (close >= 0 && !line.slice(0, close).includes('[[')) before = '[[' + before;
  }
  if (cutEnd) {
    const edge = last[last.length - 1] ?? '';
    if (HALF_MARKS.includes(edge) && last[last.length - 2] !== edge) after = edge;
    const line = (newline < 0 ? before : '') + last + after;
    for (const mark of DOUBLED_MARKS) if (line.split(mark).length % 2 === 0 && !closes(line, line.lastIndexOf(mark))) after += mark;
    const open = line.lastIndexOf('[[');
    if (open >= 0 && !line.slice(open).includes(']]')) after += ']]';
  }
  return [before, after];
}

/** Whether the mark at `at` closes a run: text, not a blank, right before it. */
function closes(line: string, at: number): boolean {
  return at > 0 && !BLANK.test(line[at - 1] ?? ' ');
}

/** The runs without the blanks and line breaks at their start and end. */
function trimBlanks(runs: readonly SnippetPart[]): SnippetPart[] {
  const out = runs.map((run) => ({ ...run }));
  while (out.length > 0 && out[0]!.text.trimStart() === '') out.shift();
  while (out.length > 0 && out[out.length - 1]!.text.trimEnd() === '') out.pop();
  if (out.length === 0) return out;
  out[0] = { ...out[0]!, text: out[0]!.text.trimStart() };
  const end = out.length - 1;
  out[end] = { ...out[end]!, text: out[end]!.text.trimEnd() };
  return out;
}

function joinAlike(runs: readonly SnippetPart[]): SnippetPart[] {
  const out: SnippetPart[] = [];
  for (const run of runs) {
    if (run.text === '') continue;
    const last = out[out.length - 1];
    if (last !== undefined && last.matched === run.matched) out[out.length - 1] = { text: last.text + run.text, matched: run.matched };
    else out.push(run);
  }
  return out;
}

/**
 * The body snippet with the title line cut off: when the joined snippet text and the content
 * start alike, the first min(title-line length, snippet length) characters are dropped across the
 * parts. The trimmed snippet is used only when a matched run remains; otherwise null.
 */
export function trimmedBodySnippet(parts: readonly SnippetPart[], content: string): SnippetPart[] | null {
  if (parts.length === 0) return null;
  const joined = parts.map((p) => p.text).join('');
  const titleLine = content.split('\n', 1)[0] ?? '';
  let drop = 0;
  if (titleLine !== '' && content.startsWith(joined.slice(0, Math.min(joined.length, titleLine.length)))) {
    drop = Math.min(titleLine.length, joined.length);
  }
  const out: SnippetPart[] = [];
  for (const part of parts) {
    if (drop >= part.text.length) {
      drop -= part.text.length;
      continue;
    }
    out.push({ text: part.text.slice(drop), matched: part.matched });
    drop = 0;
  }
  return out.some((p) => p.matched && p.text !== '') ? out : null;
}
