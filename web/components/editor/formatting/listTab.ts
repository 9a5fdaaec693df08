// Tab and Shift-Tab indent and outdent list items by one indentation unit.

import { indentLess, indentMore } from '@codemirror/commands';
import { Prec, type EditorState, type Extension, type StateCommand } from '@codemirror/state';
import { keymap } from '@codemirror/view';
import type { SyntaxNode } from '@lezer/common';
import { titleLineFacet } from '../titleLine';
import { treeUpTo } from './syntaxBudget';

function inListItem(state: EditorState, pos: number): boolean {
  const tree = treeUpTo(state, pos);
  if (tree === null) return false;
  for (const side of [-1, 1] as const) {
    for (let node: SyntaxNode | null = tree.resolveInner(pos, side); node !== null; node = node.parent) {
      if (node.name === 'ListItem') return true;
    }
  }
  return false;
}

/** Every selection range starts and ends inside a list item, neither end on the title line. */
function selectionInListItems(state: EditorState): boolean {
  const titleEnd = state.facet(titleLineFacet) ? state.doc.line(1).to : -1;
  return state.selection.ranges.every(
    (range) => range.from > titleEnd && range.to > titleEnd && inListItem(state, range.from) && inListItem(state, range.to),
  );
}

const onlyInLists =
  (command: StateCommand): StateCommand =>
  (target) =>
    selectionInListItems(target.state) && command(target);

export const listTab: Extension = Prec.high(keymap.of([{ key: 'Tab', run: onlyInLists(indentMore), shift: onlyInLists(indentLess) }]));
