// A note's editor state with the markdown language, fully parsed, for the markdown tests.

import { ensureSyntaxTree } from '@codemirror/language';
import { EditorSelection, EditorState, type Extension } from '@codemirror/state';
import { titleLineFacet } from '../titleLine';
import { editorMarkdownLanguage } from './language';

/**
 * Parses `state` up to `upto` (the whole note by default), however long that takes: each call of the
 * parser works for its time and goes on from where the last stopped, and on a busy machine one call's
 * time can pass before a short note is parsed. A transaction picks up the finished tree.
 */
export function finishParse(state: EditorState, upto = state.doc.length): void {
  while (ensureSyntaxTree(state, upto, 5000) === null);
}

export function markdownState(
  doc: string,
  { caret = doc.length, anchor, extensions = [] }: { caret?: number; anchor?: number; extensions?: Extension[] } = {},
): EditorState {
  const state = EditorState.create({
    doc,
    selection: EditorSelection.single(anchor ?? caret, caret),
    extensions: [titleLineFacet.of(true), editorMarkdownLanguage(), extensions],
  });
  finishParse(state);
  // An empty transaction hands the finished tree to the state's fields.
  return state.update({}).state;
}
