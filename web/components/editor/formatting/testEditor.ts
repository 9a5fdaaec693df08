// A real editor over a small text for the formatting tests. In the texts, `¦` marks the caret
// and `‹…›` a selection (anchor, head); the note's title line is added in front.

import { EditorSelection, EditorState, type Extension } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { titleLineFacet } from '../titleLine';
import { editorMarkdownLanguage } from '../markdown';

const TITLE = 'Title\n';

function parseMarked(marked: string): { doc: string; anchor: number; head: number } {
  const text = TITLE + marked;
  const caret = text.indexOf('¦');
  if (caret >= 0) return { doc: text.replace('¦', ''), anchor: caret, head: caret };
  const open = text.indexOf('‹');
  const close = text.indexOf('›');
  if (open < 0 || close < 0) return { doc: text, anchor: text.length, head: text.length };
  const doc = text.replace('‹', '').replace('›', '');
  return { doc, anchor: open, head: close - 1 };
}

export function markedOf(state: EditorState): string {
  const doc = state.doc.toString();
  const { from, to, empty } = state.selection.main;
  const marked = empty ? doc.slice(0, from) + '¦' + doc.slice(from) : doc.slice(0, from) + '‹' + doc.slice(from, to) + '›' + doc.slice(to);
  return marked.slice(TITLE.length);
}

export function testEditor(marked: string, { readOnly = false, extensions = [] as Extension[] } = {}): EditorView {
  const { doc, anchor, head } = parseMarked(marked);
  return new EditorView({
    state: EditorState.create({
      doc,
      selection: EditorSelection.single(anchor, head),
      extensions: [titleLineFacet.of(true), editorMarkdownLanguage(), EditorState.readOnly.of(readOnly), extensions],
    }),
  });
}
