// Enter and Backspace in lists, by the markdown package's markup-continuing commands. An item
// marked in progress (`[/]`) continues exactly like an open task: the commands see `[ ]` in its
// place, and their changes land on the real text, where `[/]` stays.

import { deleteMarkupBackward, insertNewlineContinueMarkup } from '@codemirror/lang-markdown';
import { ensureSyntaxTree, syntaxTree, syntaxTreeAvailable } from '@codemirror/language';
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

/**
 * `copy` with its tree parsed as far as `original`'s reaches past the selection. A transaction
 * parses again only for a moment's time, and on a busy machine that moment can pass before the
 * changed item is parsed: the commands would then find no list and do nothing.
 */
function parsedAsFar(copy: EditorState, original: EditorState): EditorState {
  const upto = Math.min(
    syntaxTree(original).length,
    Math.max(...original.selection.ranges.map((range) => original.doc.lineAt(range.to).to)),
  );
  if (upto <= 0 || syntaxTreeAvailable(copy, upto)) return copy;
  // Each call goes on from where the last stopped, so this ends when the parse reaches `upto`.
  while (ensureSyntaxTree(copy, upto, 50) === null);
  // An empty transaction hands the further tree to the state's field.
  return copy.update({}).state;
}

/** Runs `command` as if every in-progress marker around the selection read `[ ]`. */
function withOpenTaskMarkers(command: StateCommand): StateCommand {
  return ({ state, dispatch }) => {
    if (state.readOnly) return false;
    const markers = inProgressMarkers(state);
    if (markers.length === 0) return command({ state, dispatch });
    const swaps: ChangeSpec[] = markers.map((at) => ({ from: at + 1, to: at + 2, insert: ' ' }));
    const copy = parsedAsFar(state.update({ changes: swaps }).state, state);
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
