import { EditorSelection, EditorState, type Transaction } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { bodyIsEmpty, titleLineEnter, titleLineFacet } from './titleLine';

function enter(doc: string, caret: number, { readOnly = false, anchor = caret } = {}) {
  const state = EditorState.create({
    doc,
    selection: EditorSelection.single(anchor, caret),
    extensions: [titleLineFacet.of(true), EditorState.readOnly.of(readOnly)],
  });
  let result: Transaction | null = null;
  const handled = titleLineEnter({ state, dispatch: (tr) => (result = tr) });
  const next = result as Transaction | null;
  return { handled, doc: next?.state.doc.toString() ?? doc, caret: next?.state.selection.main.head ?? caret };
}

describe('the title line', () => {
  it.each([
    ['breaks the title at the caret', 'Shopping list', 8, { handled: true, doc: 'Shopping\n list', caret: 9 }],
    ['at the end moves to an empty line 2', 'Title\n\nbody', 5, { handled: true, doc: 'Title\n\nbody', caret: 6 }],
    ['at the end adds line 2 when it is not empty', 'Title\nbody', 5, { handled: true, doc: 'Title\n\nbody', caret: 6 }],
    ['at the end of a one-line note adds line 2', 'Title', 5, { handled: true, doc: 'Title\n', caret: 6 }],
    ['on an empty new note moves to line 2', '\n', 0, { handled: true, doc: '\n', caret: 1 }],
    ['below the title does nothing', 'Title\nbody', 8, { handled: false, doc: 'Title\nbody', caret: 8 }],
  ])('Enter %s', (_name, doc, caret, expected) => {
    expect(enter(doc, caret)).toEqual(expected);
  });

  it('leaves a selection and a read-only note alone', () => {
    expect(enter('Title', 5, { anchor: 2 }).handled).toBe(false);
    expect(enter('Title', 5, { readOnly: true }).handled).toBe(false);
  });

  it('knows when the body is empty', () => {
    const state = (doc: string) => EditorState.create({ doc });
    expect(bodyIsEmpty(state('Title'))).toBe(true);
    expect(bodyIsEmpty(state('Title\n\n'))).toBe(true);
    expect(bodyIsEmpty(state('Title\n\nx'))).toBe(false);
  });
});
