// A note's editor state with the markdown language, fully parsed, for the markdown tests.

import { ensureSyntaxTree } from '@codemirror/language';
import { EditorSelection, EditorState, type Extension } from '@codemirror/state';
import { titleLineFacet } from '../titleLine';
import { editorMarkdownLanguage } from './language';

export function markdownState(
  doc: string,
  { caret = doc.length, anchor, extensions = [] }: { caret?: number; anchor?: number; extensions?: Extension[] } = {},
): EditorState {
  const state = EditorState.create({
    doc,
    selection: EditorSelection.single(anchor ?? caret, caret),
    extensions: [titleLineFacet.of(true), editorMarkdownLanguage(), extensions],
  });
  ensureSyntaxTree(state, doc.length, 5000);
  // An empty transaction hands the finished tree to the state's fields.
  return state.update({}).state;
}
