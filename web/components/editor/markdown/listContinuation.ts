// Enter and Backspace in lists, by the markdown package's markup-continuing commands. An item
// marked in progress (`[/]`) continues exactly like an open task: the commands see `[ ]` in its
// place, and their changes land on the real text, where `[/]` stays.

import { deleteMarkupBackward, insertNewlineContinueMarkup } from '@codemirror/lang-markdown';
import { syntaxTree } from '@codemirror/language';
import { Prec, Transaction, type ChangeSpec, type EditorState, type Extension, type StateCommand } from '@codemirror/state';
import { keymap } from '@codemirror/view';
import type { SyntaxNode } from '@lezer/common';

/** Positions of the `[/]` markers of the list items that hold a selection range. */
function inProgressMarkers(state: EditorState): number[] {
  const found = new Set<number>();
  const tree = syntaxTree(state);
  for (const range of state.selection.ranges) {
    for (let node: SyntaxNode | null = tree.resolveInner(range.head, -1); node !== null; node = node.parent) {
      if (node.name !== 'ListItem') continue;
      const marker = node.getChild('Task')?.getChild('TaskMarker');
      if (marker && state.sliceDoc(marker.from, marker.to) === '[/]') found.add(marker.from);
      break;
    }
  }
  return [...found];
}

/** Runs `command` as if every in-progress marker around the selection read `[ ]`. */
function withOpenTaskMarkers(command: StateCommand): StateCommand {
  return ({ state, dispatch }) => {
    if (state.readOnly) return false;
    const markers = inProgressMarkers(state);
    if (markers.length === 0) return command({ state, dispatch });
    const swaps: ChangeSpec[] = markers.map((at) => ({ from: at + 1, to: at + 2, insert: ' ' }));
    const copy = state.update({ changes: swaps }).state;
    let result: Transaction | null = null as Transaction | null;
    const handled = command({ state: copy, dispatch: (tr) => (result = tr) });
    const tr = result as Transaction | null;
    if (!handled || tr === null) return handled;
    dispatch(
      state.update({
        changes: tr.changes,
        selection: tr.selection ?? undefined,
        scrollIntoView: true,
        userEvent: tr.annotation(Transaction.userEvent) ?? 'input',
      }),
    );
    return true;
  };
}

export const listContinuationEnter = withOpenTaskMarkers(insertNewlineContinueMarkup);
export const listContinuationBackspace = withOpenTaskMarkers(deleteMarkupBackward);

export const listContinuationGuard: Extension = Prec.high(
  keymap.of([
    { key: 'Enter', run: listContinuationEnter },
    { key: 'Backspace', run: listContinuationBackspace },
  ]),
);
