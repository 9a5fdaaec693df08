// Home on a line with a prefix chain (list marks, task boxes, quote marks): the first press goes
// to the end of the chain, a press there to the line start.

import { EditorSelection, Prec, type Extension } from '@codemirror/state';
import { keymap, type EditorView } from '@codemirror/view';
import { titleLineFacet } from '../titleLine';
import { analyseLine } from './linePrefix';
import { treeUpTo } from './syntaxBudget';

function homeTarget(view: EditorView, head: number): number | null {
  const state = view.state;
  const line = state.doc.lineAt(head);
  if (state.facet(titleLineFacet) && line.number === 1) return null;
  const visualStart = view.moveToLineBoundary(EditorSelection.cursor(head), false, true).head;
  if (visualStart !== line.from) return null;
  const tree = treeUpTo(state, line.to);
  if (tree === null) return null;
  const chainEnd = analyseLine(tree, line).chainEnd;
  if (chainEnd === 0) return null;
  return head - line.from === chainEnd ? line.from : line.from + chainEnd;
}

function home(extend: boolean) {
  return (view: EditorView): boolean => {
    const main = view.state.selection.main;
    const target = homeTarget(view, main.head);
    if (target === null) return false;
    view.dispatch({
      selection: extend ? EditorSelection.range(main.anchor, target) : EditorSelection.cursor(target),
      scrollIntoView: true,
      userEvent: 'select',
    });
    return true;
  };
}

export const homeKey: Extension = Prec.high(keymap.of([{ key: 'Home', run: home(false), shift: home(true) }]));
