// Inline marks (bold, italic, strikethrough, inline code, highlight, comment) toggled around the
// caret or the selection.

import { EditorSelection, type EditorState, type TransactionSpec } from '@codemirror/state';
import type { SyntaxNode, Tree } from '@lezer/common';
import type { InlineCommand } from '../../../domain/markdown-editing';
import { treeOrPartial } from './syntaxBudget';

const INLINE_DELIMITERS: Readonly<Record<InlineCommand, string>> = {
  bold: '**',
  italic: '_',
  strike: '~~',
  inlineCode: '`',
  highlight: '==',
  comment: '%%',
};

const NODE_OF: Readonly<Record<InlineCommand, string>> = {
  bold: 'StrongEmphasis',
  italic: 'Emphasis',
  strike: 'Strikethrough',
  inlineCode: 'InlineCode',
  highlight: 'Highlight',
  comment: 'InlineComment',
};

interface EnclosingMark {
  readonly from: number;
  readonly to: number;
  readonly contentFrom: number;
  readonly contentTo: number;
}

/** The nearest node of `kind` around `pos` with distinct opening and closing marks. */
function enclosingMark(tree: Tree, pos: number, kind: string): EnclosingMark | null {
  for (const side of [1, -1] as const) {
    for (let node: SyntaxNode | null = tree.resolveInner(pos, side); node !== null; node = node.parent) {
      if (node.name !== kind) continue;
      const open = node.firstChild;
      const close = node.lastChild;
      if (open !== null && close !== null && open.from !== close.from) {
        return { from: node.from, to: node.to, contentFrom: open.to, contentTo: close.from };
      }
    }
  }
  return null;
}

function unwrap(state: EditorState, mark: EnclosingMark): TransactionSpec {
  const content = state.sliceDoc(mark.contentFrom, mark.contentTo);
  return {
    changes: { from: mark.from, to: mark.to, insert: content },
    selection: EditorSelection.range(mark.from, mark.from + content.length),
  };
}

/** The change of an inline toggle on the main selection. */
export function inlineToggleSpec(state: EditorState, command: InlineCommand): TransactionSpec {
  const d = INLINE_DELIMITERS[command];
  const main = state.selection.main;
  const tree = treeOrPartial(state, main.to);
  const mark = enclosingMark(tree, main.from, NODE_OF[command]);
  if (main.empty) {
    // At the end of a run's text (where one has just typed it) the toggle closes the run: the
    // caret steps over the closing mark, so the next keys are typed outside it.
    if (mark !== null && main.from === mark.contentTo && mark.contentTo > mark.contentFrom) {
      return { selection: EditorSelection.cursor(mark.to) };
    }
    if (mark !== null) return unwrap(state, mark);
    return { changes: { from: main.from, insert: d + d }, selection: EditorSelection.cursor(main.from + d.length) };
  }
  if (mark !== null) {
    const coversContent = main.from === mark.contentFrom && main.to === mark.contentTo;
    const coversNode = main.from === mark.from && main.to === mark.to;
    if (coversContent || coversNode) return unwrap(state, mark);
  }
  return {
    changes: [
      { from: main.from, insert: d },
      { from: main.to, insert: d },
    ],
    selection: EditorSelection.range(main.from + d.length, main.to + d.length),
  };
}
