// One walk over the block structure of a note: list, quote, callout and code lines, list marks,
// rules and tables. Only the containers (lists, list items, quotes) are entered.

import { syntaxTree } from '@codemirror/language';
import type { EditorState, Range } from '@codemirror/state';
import { Decoration } from '@codemirror/view';
import type { SyntaxNode } from '@lezer/common';
import { calloutKindOf, calloutTypes, type CalloutType } from '../../../domain/markdown';
import { alignTableRows, isPipeTableParagraph, wideTableRow, type TableAlignment } from '../../../domain/markdown-editing';
import { titleLineFacet } from '../titleLine';
import { CalloutIconWidget, ListMarkerWidget } from './widgets';

/** The kind of line a table starts on; the column measure has one width per kind. */
export type TableLineKind = 'plain' | 'list' | 'quote' | 'callout' | 'quote-list' | 'callout-list';
export const TABLE_LINE_KINDS: readonly TableLineKind[] = ['plain', 'list', 'quote', 'callout', 'quote-list', 'callout-list'];

export interface TableModel {
  readonly from: number;
  readonly to: number;
  readonly kind: TableLineKind;
  /** Start offset of each row's line. */
  readonly rowStarts: readonly number[];
  readonly alignment: TableAlignment;
}

export interface BlockModel {
  /** Line classes and widgets that depend on nothing but the text. */
  readonly base: readonly Range<Decoration>[];
  readonly tables: readonly TableModel[];
  /** Ranges of horizontal rules (each on one line). */
  readonly rules: readonly { from: number; to: number }[];
}

const ENTERED = new Set(['Document', 'BulletList', 'OrderedList', 'ListItem', 'Blockquote']);
const iconOf = new Map(calloutTypes.map((info) => [info.type, info.icon]));

interface LineFlags {
  list?: boolean;
  quote?: boolean;
  callout?: boolean;
  mark?: boolean;
}

// Tables rarely change between two keystrokes: their alignment is kept by their rows' text.
const alignments = new Map<string, TableAlignment>();
const ALIGNMENT_CACHE_SIZE = 4000;

function tableAlignmentOf(texts: readonly string[], neverAligned: boolean): TableAlignment {
  const key = `${neverAligned ? 1 : 0}\n${texts.join('\n')}`;
  let alignment = alignments.get(key);
  if (alignment === undefined) {
    alignment = alignTableRows(texts.map((text) => ({ text, wide: neverAligned || wideTableRow(text) })));
    if (alignments.size >= ALIGNMENT_CACHE_SIZE) alignments.clear();
    alignments.set(key, alignment);
  }
  return alignment;
}

/** Line decorations of one class are shared. */
const lineDecorations = new Map<string, Decoration>();
function lineDecoration(className: string): Decoration {
  let decoration = lineDecorations.get(className);
  if (decoration === undefined) {
    decoration = Decoration.line({ class: className });
    lineDecorations.set(className, decoration);
  }
  return decoration;
}

/**
 * The block structure of the part of the note between `range.from` and `range.to` (the whole
 * note by default; the editor passes its viewport): blocks that reach into it are walked whole,
 * their lines decorated only within it.
 */
export function buildBlockModel(state: EditorState, range: { from: number; to: number } = { from: 0, to: state.doc.length }): BlockModel {
  const doc = state.doc;
  const titleEnd = state.facet(titleLineFacet) ? doc.line(1).to : -1;
  const base: Range<Decoration>[] = [];
  const tables: TableModel[] = [];
  const rules: { from: number; to: number }[] = [];
  const flags = new Map<number, LineFlags>();
  // Per line, the classes it already carries (a line gets each class once).
  const classed = new Map<number, string[]>();

  const flag = (lineFrom: number, key: keyof LineFlags) => {
    const entry = flags.get(lineFrom) ?? {};
    entry[key] = true;
    flags.set(lineFrom, entry);
  };
  const lineClass = (lineFrom: number, className: string) => {
    if (lineFrom <= titleEnd) return;
    const classes = classed.get(lineFrom);
    if (classes === undefined) classed.set(lineFrom, [className]);
    else if (classes.includes(className)) return;
    else classes.push(className);
    base.push(lineDecoration(className).range(lineFrom));
  };
  const everyLine = (from: number, to: number, run: (lineFrom: number) => void) => {
    for (let pos = from; pos <= to;) {
      const line = doc.lineAt(pos);
      run(line.from);
      pos = line.to + 1;
    }
  };
  const rangeStart = doc.lineAt(Math.min(range.from, doc.length)).from;
  const rangeEnd = Math.min(range.to, doc.length);
  /** Like `everyLine`, within the range only. */
  const eachLine = (from: number, to: number, run: (lineFrom: number) => void) =>
    everyLine(Math.max(from, rangeStart), Math.min(to, rangeEnd), run);

  const kindOf = (lineFrom: number): TableLineKind => {
    const f = flags.get(lineFrom) ?? {};
    const outer = f.callout ? 'callout' : f.quote ? 'quote' : null;
    if (f.list) return outer === null ? 'list' : `${outer}-list`;
    return outer ?? 'plain';
  };

  const table = (from: number, to: number) => {
    const rowStarts: number[] = [];
    const texts: string[] = [];
    const firstLine = doc.lineAt(from);
    const neverAligned = flags.get(firstLine.from)?.mark === true;
    // Alignment needs every row; only the rows in the range are decorated.
    everyLine(from, to, (lineFrom) => {
      const line = doc.lineAt(lineFrom);
      rowStarts.push(line.from);
      texts.push(line.text);
      if (line.from >= rangeStart && line.from <= rangeEnd) lineClass(line.from, 'kelpa-md-table-row');
    });
    if (firstLine.from <= titleEnd) return;
    tables.push({ from, to, kind: kindOf(firstLine.from), rowStarts, alignment: tableAlignmentOf(texts, neverAligned) });
  };

  const blockquote = (node: SyntaxNode) => {
    const heads: { lineFrom: number; type: CalloutType; markFrom: number }[] = [];
    for (let child = node.firstChild; child !== null; child = child.nextSibling) {
      const mark = child.name === 'Paragraph' ? child.firstChild : null;
      if (mark?.name === 'CalloutMark') {
        heads.push({ lineFrom: doc.lineAt(mark.from).from, type: calloutKindOf(doc.sliceString(mark.from, mark.to)), markFrom: mark.from });
      }
    }
    const firstHead = heads[0]?.lineFrom ?? Infinity;
    eachLine(node.from, node.to, (lineFrom) => {
      if (lineFrom >= firstHead) return;
      flag(lineFrom, 'quote');
      lineClass(lineFrom, 'kelpa-md-quote-line');
    });
    heads.forEach((head, i) => {
      const end = i + 1 < heads.length ? (heads[i + 1]?.lineFrom ?? 0) - 1 : node.to;
      eachLine(head.lineFrom, end, (lineFrom) => {
        flag(lineFrom, 'callout');
        lineClass(lineFrom, 'kelpa-md-callout');
        lineClass(lineFrom, `kelpa-md-callout-${head.type}`);
      });
      lineClass(head.lineFrom, 'kelpa-md-callout-head');
      if (head.lineFrom > titleEnd) {
        const icon = iconOf.get(head.type) ?? 0;
        base.push(Decoration.widget({ widget: new CalloutIconWidget(icon), side: -1 }).range(head.markFrom));
      }
    });
  };

  syntaxTree(state).iterate({
    from: range.from,
    to: range.to,
    enter(ref) {
      const name = ref.name;
      if (ref.from <= titleEnd && ref.to <= titleEnd && name !== 'Document') return false;
      switch (name) {
        case 'ListItem':
          eachLine(ref.from, ref.to, (lineFrom) => {
            flag(lineFrom, 'list');
            lineClass(lineFrom, 'kelpa-md-list-item');
          });
          return true;
        case 'ListMark': {
          const lineFrom = doc.lineAt(ref.from).from;
          flag(lineFrom, 'mark');
          if (ref.from > titleEnd) {
            const text = doc.sliceString(ref.from, ref.to);
            const widget = new ListMarkerWidget(/^[0-9]/.test(text) ? text : '•');
            base.push(Decoration.replace({ widget }).range(ref.from, ref.to));
          }
          return false;
        }
        case 'Blockquote':
          blockquote(ref.node);
          return true;
        case 'Table':
          table(ref.from, ref.to);
          return false;
        case 'Paragraph': {
          if (ref.from <= titleEnd || doc.lineAt(ref.from).text.indexOf('|') < 0) return false;
          const lines: string[] = [];
          everyLine(ref.from, ref.to, (lineFrom) => lines.push(doc.lineAt(lineFrom).text));
          if (ref.from > titleEnd && isPipeTableParagraph(lines)) table(ref.from, ref.to);
          return false;
        }
        case 'HorizontalRule':
          if (ref.from > titleEnd) rules.push({ from: ref.from, to: ref.to });
          return false;
        case 'FencedCode':
        case 'CodeBlock':
          eachLine(ref.from, ref.to, (lineFrom) => lineClass(lineFrom, 'kelpa-md-code-line'));
          return false;
        default:
          return ENTERED.has(name);
      }
    },
  });
  return { base, tables, rules };
}
