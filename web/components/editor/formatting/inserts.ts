// Blocks inserted at the caret: a horizontal rule, a table, a callout and a code fence (which
// also unwraps the fenced block around the selection).

import { EditorSelection, type EditorState, type TransactionSpec } from '@codemirror/state';
import type { SyntaxNode } from '@lezer/common';
import type { InsertCommand } from '../../../domain/markdown-editing';
import { treeOrPartial } from './syntaxBudget';
import { inlineToggleSpec } from './inlineToggle';

const TABLE_TEMPLATE = '| Header 1 | Header 2 |\n| --- | --- |\n|  |  |';
const CALLOUT_TEMPLATE = '> [!note] \n> ';
const FENCE = '```';

function ruleSpec(state: EditorState): TransactionSpec {
  const main = state.selection.main;
  const blankLine = state.doc.lineAt(main.from).text.trim() === '';
  const insert = `${blankLine ? '' : '\n\n'}---\n\n`;
  return { changes: { from: main.from, to: main.to, insert }, selection: EditorSelection.cursor(main.from + insert.length) };
}

function tableSpec(state: EditorState): TransactionSpec {
  const main = state.selection.main;
  const lastRow = TABLE_TEMPLATE.lastIndexOf('\n') + 1;
  return { changes: { from: main.from, to: main.to, insert: TABLE_TEMPLATE }, selection: EditorSelection.cursor(main.from + lastRow + 1) };
}

function calloutSpec(state: EditorState): TransactionSpec {
  const main = state.selection.main;
  return {
    changes: { from: main.from, to: main.to, insert: CALLOUT_TEMPLATE },
    selection: EditorSelection.cursor(main.from + CALLOUT_TEMPLATE.length),
  };
}

function fencedBlockAt(state: EditorState, pos: number): SyntaxNode | null {
  const tree = treeOrPartial(state, pos);
  for (const side of [1, -1] as const) {
    for (let node: SyntaxNode | null = tree.resolveInner(pos, side); node !== null; node = node.parent) {
      if (node.name === 'FencedCode') return node;
    }
  }
  return null;
}

/** Deletes the opening and the closing fence lines of `block`, keeping the selection. */
function unwrapFence(state: EditorState, block: SyntaxNode): TransactionSpec {
  const open = state.doc.lineAt(block.from);
  const close = state.doc.lineAt(block.to);
  const before = open.text.slice(0, block.from - open.from);
  const changes: { from: number; to: number }[] = [];
  const wholeOpen = /^[\s>]*$/.test(before);
  if (wholeOpen) changes.push({ from: open.from, to: Math.min(open.to + 1, state.doc.length) });
  else changes.push({ from: block.from, to: open.to });
  const closes = block.lastChild?.name === 'CodeMark' && close.number > open.number;
  if (closes) {
    const lastLine = close.to === state.doc.length;
    // A closing fence on the last line takes the line break before it, unless the opening line took it.
    if (!lastLine) changes.push({ from: close.from, to: close.to + 1 });
    else if (close.from - 1 > open.to || !wholeOpen) changes.push({ from: close.from - 1, to: close.to });
    else changes.push({ from: close.from, to: close.to });
  }
  return { changes };
}

/** Null when a code insert is refused (a selection crossing a fenced block's border). */
function codeSpec(state: EditorState): TransactionSpec | null {
  const main = state.selection.main;
  let end = main.to;
  if (
    !main.empty &&
    end > main.from &&
    state.doc.lineAt(end).from === end &&
    state.doc.lineAt(main.from).number < state.doc.lineAt(end).number
  ) {
    end -= 1;
  }
  const startBlock = fencedBlockAt(state, main.from);
  const endBlock = main.empty ? startBlock : fencedBlockAt(state, end);
  if (startBlock !== null && endBlock !== null && startBlock.from === endBlock.from) return unwrapFence(state, startBlock);
  if (!main.empty && (startBlock !== null || endBlock !== null)) return null;
  if (!main.empty && state.doc.lineAt(main.from).number === state.doc.lineAt(main.to).number) return inlineToggleSpec(state, 'inlineCode');
  if (!main.empty) {
    const text = state.sliceDoc(main.from, main.to);
    const lead = state.doc.lineAt(main.from).from === main.from ? '' : '\n';
    const trail = state.doc.lineAt(main.to).to === main.to ? '' : '\n';
    const head = `${lead}${FENCE}\n`;
    return {
      changes: { from: main.from, to: main.to, insert: `${head}${text}\n${FENCE}${trail}` },
      selection: EditorSelection.range(main.from + head.length, main.from + head.length + text.length),
    };
  }
  return {
    changes: { from: main.from, insert: `${FENCE}\n\n${FENCE}` },
    selection: EditorSelection.cursor(main.from + FENCE.length + 1),
  };
}

export function insertSpec(state: EditorState, command: InsertCommand): TransactionSpec | null {
  switch (command) {
    case 'hr':
    case 'insertHorizontalRule':
      return ruleSpec(state);
    case 'insertTable':
      return tableSpec(state);
    case 'insertCallout':
      return calloutSpec(state);
    case 'insertCode':
      return codeSpec(state);
  }
}
