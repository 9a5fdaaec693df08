// Line 1 of a note is its title: it carries its own line class and its own Enter key.

import { type EditorState, Facet, type StateCommand } from '@codemirror/state';
import { Decoration, EditorView } from '@codemirror/view';

/** Whether the document's first line is a title line (on for notes). */
export const titleLineFacet = Facet.define<boolean, boolean>({
  combine: (values) => (values.length === 0 ? false : values[values.length - 1] === true),
});

const FIRST_LINE_CLASS = 'kelpa-first-line';

const firstLine = Decoration.line({ class: FIRST_LINE_CLASS });

/** Marks line 1 with `kelpa-first-line` while the title line is on. */
export const firstLineClass = EditorView.decorations.compute(['doc', titleLineFacet], (state) =>
  state.facet(titleLineFacet) ? Decoration.set([firstLine.range(0)]) : Decoration.none,
);

/**
 * Enter with an empty selection on the title line of a writable editor: before the end of the
 * line it breaks the line at the caret; at its end it moves to an empty line 2 when there is one,
 * else inserts a line break after the title. Anywhere else it does nothing (the list rules follow).
 */
export const titleLineEnter: StateCommand = ({ state, dispatch }) => {
  if (!state.facet(titleLineFacet) || state.readOnly) return false;
  if (state.selection.ranges.length !== 1 || !state.selection.main.empty) return false;
  const head = state.selection.main.head;
  const title = state.doc.line(1);
  if (head > title.to) return false;
  if (head < title.to) {
    dispatch(
      state.update({ changes: { from: head, insert: '\n' }, selection: { anchor: head + 1 }, scrollIntoView: true, userEvent: 'input' }),
    );
    return true;
  }
  if (state.doc.lines >= 2 && state.doc.line(2).length === 0) {
    dispatch(state.update({ selection: { anchor: state.doc.line(2).from }, scrollIntoView: true, userEvent: 'select' }));
    return true;
  }
  dispatch(
    state.update({
      changes: { from: title.to, insert: '\n' },
      selection: { anchor: title.to + 1 },
      scrollIntoView: true,
      userEvent: 'input',
    }),
  );
  return true;
};

/** True when every line after the title is empty. */
export function bodyIsEmpty(state: EditorState): boolean {
  for (let n = 2; n <= state.doc.lines; n += 1) {
    if (state.doc.line(n).length > 0) return false;
  }
  return true;
}
