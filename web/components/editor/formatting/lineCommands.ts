// Line commands: headings, lists, tasks and quotes, toggled on every line of the selection.

import { EditorSelection, type ChangeSpec, type EditorState, type Line, type TransactionSpec } from '@codemirror/state';
import { nextTaskMarker } from '../../../domain/markdown';
import type { LineCommand } from '../../../domain/markdown-editing';
import { analyseLine, textPrefixChainEnd, type LinePrefix, type ListMarkerInfo } from './linePrefix';
import { SYNTAX_TREE_BUDGET_MS, treeUpTo } from './syntaxBudget';

const LIST_PREFIX = { bullet: '- ', numbered: '1. ', task: '- [ ] ' } as const;
const OWN_MARK = { bullet: '-', numbered: '1.', task: null } as const;
const HEADING = /^(#{1,6})[ \t]/;

const isList = (command: LineCommand) => command === 'bullet' || command === 'numbered' || command === 'task';
const headingLevelOf = (command: LineCommand) => (/^h[1-4]$/.test(command) ? Number(command.slice(1)) : 0);

interface LineEdit {
  /** The new text of the line. */
  readonly text: string;
  /** Column where a prefix was inserted and its length, when one was. */
  readonly inserted: { at: number; length: number } | null;
  /** Length of the heading prefix before and after (headings only). */
  readonly headingBefore: number;
  readonly headingAfter: number;
}

const splice = (text: string, from: number, to: number, insert: string) => text.slice(0, from) + insert + text.slice(to);

/** Where a prefix goes: after the indentation, or at the quote end of a quoted line. */
function insertPrefix(text: string, quoteEnd: number | null, prefix: string): LineEdit {
  if (quoteEnd === null) {
    const at = /^[ \t]*/.exec(text)?.[0].length ?? 0;
    return { text: splice(text, at, at, prefix), inserted: { at, length: prefix.length }, headingBefore: 0, headingAfter: 0 };
  }
  const before = text.charAt(quoteEnd - 1);
  const lead = quoteEnd > 0 && before !== ' ' && before !== '\t' ? ' ' : '';
  return {
    text: splice(text, quoteEnd, quoteEnd, lead + prefix),
    inserted: { at: quoteEnd, length: lead.length + prefix.length },
    headingBefore: 0,
    headingAfter: 0,
  };
}

const plain = (text: string): LineEdit => ({ text, inserted: null, headingBefore: 0, headingAfter: 0 });

function replaced(text: string, from: number, to: number, prefix: string): LineEdit {
  return { text: splice(text, from, to, prefix), inserted: { at: from, length: prefix.length }, headingBefore: 0, headingAfter: 0 };
}

function headingEdit(text: string, level: number): LineEdit {
  const match = HEADING.exec(text);
  const prefix = `${'#'.repeat(level)} `;
  if (!match) return { text: prefix + text, inserted: { at: 0, length: prefix.length }, headingBefore: 0, headingAfter: prefix.length };
  const hashes = match[1]?.length ?? 0;
  if (hashes === level) return { text: text.slice(hashes + 1), inserted: null, headingBefore: hashes + 1, headingAfter: 0 };
  return { text: '#'.repeat(level) + text.slice(hashes), inserted: null, headingBefore: hashes + 1, headingAfter: level + 1 };
}

function lineEdit(command: LineCommand, text: string, prefix: LinePrefix): LineEdit {
  const level = headingLevelOf(command);
  if (level > 0) return headingEdit(text, level);
  const quoteBeforeChain = prefix.quoteMarks.some((q) => q.markerStart < prefix.chainEnd);
  const lastMarker = prefix.listMarkers[prefix.listMarkers.length - 1] ?? null;
  const lastQuote = prefix.quoteMarks[prefix.quoteMarks.length - 1] ?? null;
  let marker: ListMarkerInfo | null = lastMarker;
  let quoteEnd: number | null = null;
  if (quoteBeforeChain) {
    marker = lastMarker !== null && lastQuote !== null && lastMarker.markerStart > lastQuote.markerStart ? lastMarker : null;
    quoteEnd = prefix.chainEnd;
  }
  if (command === 'blockquote') {
    const quote = prefix.quoteMarks[0];
    const list0 = prefix.listMarkers[0];
    const quoteFirst = quote !== undefined && (list0 === undefined || quote.markerStart < list0.markerStart);
    if (quoteFirst && /^[ \t]*$/.test(text.slice(0, quote.markerStart))) return plain(splice(text, quote.markerStart, quote.end, ''));
    return insertPrefix(text, null, '> ');
  }
  if (command === 'toggleTask') {
    if (marker?.checkbox != null) {
      const box = marker.checkboxStart;
      return plain(splice(text, box, box + marker.checkbox.length, nextTaskMarker(marker.checkbox)));
    }
    if (marker !== null) return replaced(text, marker.markerStart, marker.separatorEnd, LIST_PREFIX.task);
    return insertPrefix(text, quoteEnd, LIST_PREFIX.task);
  }
  const list = command as keyof typeof LIST_PREFIX;
  if (marker?.checkbox != null) {
    if (list === 'task') return plain(splice(text, marker.markerStart, marker.end, ''));
    return replaced(text, marker.markerStart, marker.end, LIST_PREFIX[list]);
  }
  if (marker !== null && marker.marker === OWN_MARK[list]) return plain(splice(text, marker.markerStart, marker.separatorEnd, ''));
  if (marker !== null) return replaced(text, marker.markerStart, marker.separatorEnd, LIST_PREFIX[list]);
  return insertPrefix(text, quoteEnd, LIST_PREFIX[list]);
}

/** The change that turns `before` into `after` on `line`, keeping their common suffix. */
function minimalChange(line: Line, before: string, after: string): ChangeSpec | null {
  if (before === after) return null;
  let common = 0;
  const max = Math.min(before.length, after.length);
  while (common < max && before[before.length - 1 - common] === after[after.length - 1 - common]) common += 1;
  return { from: line.from, to: line.from + before.length - common, insert: after.slice(0, after.length - common) };
}

function caretColumn(command: LineCommand, c: number, before: LinePrefix, edit: LineEdit, quoted: boolean, oldLength: number): number {
  const delta = edit.text.length - oldLength;
  if (headingLevelOf(command) > 0) return c <= edit.headingBefore ? edit.headingAfter : c + delta;
  if (command !== 'blockquote' && quoted) return edit.text.length;
  if (c > before.chainEnd) return c + delta;
  const insertedEnd = edit.inserted === null ? 0 : edit.inserted.at + edit.inserted.length;
  return Math.max(textPrefixChainEnd(edit.text), insertedEnd);
}

/** Runs a line command on the main selection; null when the syntax tree was not to be had. */
export function lineCommandSpec(state: EditorState, command: LineCommand): TransactionSpec | null {
  const main = state.selection.main;
  const first = state.doc.lineAt(main.from);
  const last = state.doc.lineAt(main.to);
  const tree = treeUpTo(state, last.to);
  if (tree === null) {
    console.warn(
      `[editorFormatting] "${command}": no syntax tree up to line ${last.number} (not parsed within ${SYNTAX_TREE_BUDGET_MS} ms, or no markdown language in the state); the command is skipped and the text is left unchanged (T351)`,
    );
    return null;
  }
  const changes: ChangeSpec[] = [];
  let caret: number | null = null;
  let allQuoted = true;
  let anyChanged = false;
  for (let n = first.number; n <= last.number; n += 1) {
    const line = state.doc.line(n);
    const prefix = analyseLine(tree, line);
    if (prefix.calloutHead) continue;
    const onlyQuotes = prefix.listMarkers.length === 0 && prefix.quoteMarks.length > 0 && prefix.chainEnd >= line.text.trimEnd().length;
    if (isList(command) && !main.empty && (line.text.trim() === '' || onlyQuotes)) continue;
    const edit = lineEdit(command, line.text, prefix);
    const change = minimalChange(line, line.text, edit.text);
    const quoted = prefix.quoteMarks.some((q) => q.markerStart < prefix.chainEnd);
    if (change !== null) {
      changes.push(change);
      anyChanged = true;
      if (!quoted) allQuoted = false;
    }
    if (main.empty && n === first.number) {
      caret = line.from + caretColumn(command, main.head - line.from, prefix, edit, quoted, line.text.length);
    }
  }
  const changeSet = state.changes(changes);
  if (main.empty) {
    if (caret === null) return { changes: changeSet };
    // `caret` is a column of the new line, counted from the line's unchanged start.
    return { changes: changeSet, selection: EditorSelection.cursor(caret) };
  }
  const from = changeSet.mapPos(main.from, 1);
  const to = changeSet.mapPos(main.to, 1);
  if (isList(command) && anyChanged && allQuoted) {
    return {
      changes: changeSet,
      selection: EditorSelection.range(main.anchor <= main.head ? main.from : to, main.anchor <= main.head ? to : main.from),
    };
  }
  const mapped = main.anchor <= main.head ? EditorSelection.range(from, to) : EditorSelection.range(to, from);
  return { changes: changeSet, selection: mapped };
}
