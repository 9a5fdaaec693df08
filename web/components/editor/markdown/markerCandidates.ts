// What the marker hiding looks at in the visible part of a note: the markers it may hide and the
// inline marks it always draws (highlight, comment, strikethrough, inline code, task text).

import { syntaxTree } from '@codemirror/language';
import type { EditorState, Range } from '@codemirror/state';
import { Decoration } from '@codemirror/view';
import type { SyntaxNode } from '@lezer/common';
import { calloutKindOf } from '../../../domain/markdown';
import { titleLineFacet } from '../titleLine';
import type { TableModel } from './blockModel';
import type { HidingCandidate } from './markerMask';

const PAIRED = new Set(['Emphasis', 'StrongEmphasis', 'Strikethrough', 'InlineCode', 'Highlight', 'InlineComment']);

const markerMark = Decoration.mark({ class: 'kelpa-md-marker' });
const contentMark: Readonly<Record<string, Decoration>> = {
  Highlight: Decoration.mark({ class: 'kelpa-md-highlight' }),
  InlineComment: Decoration.mark({ class: 'kelpa-md-comment' }),
  Strikethrough: Decoration.mark({ class: 'kelpa-md-strike' }),
};
const inlineCodeBg = Decoration.mark({ class: 'kelpa-md-inline-code-bg' });
const taskDone = Decoration.mark({ class: 'kelpa-md-task-done' });
const taskProgress = Decoration.mark({ class: 'kelpa-md-task-progress' });

export interface VisibleMarkup {
  readonly candidates: HidingCandidate[];
  readonly marks: Range<Decoration>[];
}

export function collectVisibleMarkup(
  state: EditorState,
  visibleRanges: readonly { from: number; to: number }[],
  tables: readonly Pick<TableModel, 'from' | 'to'>[],
): VisibleMarkup {
  const doc = state.doc;
  const titleEnd = state.facet(titleLineFacet) ? doc.line(1).to : -1;
  const inTable = (pos: number) => tables.some((table) => pos >= table.from && pos <= table.to);
  const candidates: HidingCandidate[] = [];
  const marks: Range<Decoration>[] = [];
  const seen = new Set<string>();

  const candidate = (c: HidingCandidate) => {
    if (!inTable(c.touchFrom)) candidates.push(c);
  };

  const paired = (node: SyntaxNode) => {
    const first = node.firstChild;
    const last = node.lastChild;
    const distinct = first !== null && last !== null && first.from !== last.from;
    if (distinct)
      candidate({
        touchFrom: node.from,
        touchTo: node.to,
        hide: [
          [first.from, first.to],
          [last.from, last.to],
        ],
        label: null,
      });
    if (node.name === 'InlineCode') marks.push(inlineCodeBg.range(node.from, node.to));
    if (!distinct) return;
    if (node.name === 'Highlight' || node.name === 'InlineComment') {
      marks.push(markerMark.range(first.from, first.to), markerMark.range(last.from, last.to));
    }
    const content = contentMark[node.name];
    const longEnough = node.name !== 'Strikethrough' || node.to - node.from > 4;
    if (content !== undefined && longEnough && first.to < last.from) marks.push(content.range(first.to, last.from));
  };

  const tree = syntaxTree(state);
  for (const { from, to } of visibleRanges) {
    tree.iterate({
      from,
      to,
      enter(ref) {
        if (ref.from <= titleEnd) return ref.to > titleEnd;
        const key = `${ref.name}@${ref.from}`;
        if (seen.has(key)) return true;
        seen.add(key);
        const name = ref.name;
        if (name === 'QuoteMark') {
          const next = doc.sliceString(ref.to, ref.to + 1);
          const line = doc.lineAt(ref.from);
          const end = next === ' ' || next === '\t' ? ref.to + 1 : ref.to;
          candidate({ touchFrom: line.from, touchTo: line.to, hide: [[ref.from, end]], label: null });
        } else if (name === 'CalloutMark') {
          const line = doc.lineAt(ref.from);
          const blankAfter = doc.sliceString(ref.to, line.to).trim() === '';
          const type = blankAfter ? calloutKindOf(doc.sliceString(ref.from, ref.to)) : null;
          candidate({ touchFrom: line.from, touchTo: line.to, hide: [[ref.from, ref.to]], label: type });
        } else if (PAIRED.has(name)) {
          paired(ref.node);
        } else if (name === 'TaskMarker') {
          const marker = doc.sliceString(ref.from, ref.to);
          const task = ref.node.parent;
          const decoration = marker === '[/]' ? taskProgress : /^\[[xX]\]$/.test(marker) ? taskDone : null;
          if (decoration !== null && task !== null && task.to > ref.to) marks.push(decoration.range(ref.to, task.to));
        }
        return true;
      },
    });
  }
  return { candidates, marks };
}
