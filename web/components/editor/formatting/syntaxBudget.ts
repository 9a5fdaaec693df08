// Formatting commands that read the syntax tree let the parser catch up first, within a budget.

import { ensureSyntaxTree, syntaxTree } from '@codemirror/language';
import type { EditorState } from '@codemirror/state';
import type { Tree } from '@lezer/common';

export const SYNTAX_TREE_BUDGET_MS = 2000;

/** The tree parsed up to `upto`, or null when that takes longer than the budget or there is no language. */
export function treeUpTo(state: EditorState, upto: number): Tree | null {
  return ensureSyntaxTree(state, upto, SYNTAX_TREE_BUDGET_MS);
}

/** The tree up to `upto` when it can be had in time, else the tree parsed so far. */
export function treeOrPartial(state: EditorState, upto: number): Tree {
  return treeUpTo(state, upto) ?? syntaxTree(state);
}
