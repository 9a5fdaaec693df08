import { EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { describe, expect, it } from 'vitest';
import { placeholderTexts, titlePlaceholderExtension } from './titlePlaceholder';

function widgetClasses(doc: string): string[] {
  const state = EditorState.create({
    doc,
    extensions: [placeholderTexts.of({ title: 'Title', body: 'Start typing' }), titlePlaceholderExtension()],
  });
  const out: string[] = [];
  for (const source of state.facet(EditorView.decorations)) {
    const set = typeof source === 'function' ? null : source;
    set?.between(0, state.doc.length, (from, _to, deco) => {
      const widget = deco.spec.widget as { className: string } | undefined;
      if (widget) out.push(`${from}:${widget.className}`);
    });
  }
  return out;
}

describe('title and body placeholders', () => {
  it.each([
    [
      'a new note (one line break)',
      '\n',
      ['0:kelpa-editor-placeholder-title', '1:kelpa-editor-placeholder-body kelpa-editor-placeholder-body-inline'],
    ],
    ['an empty document', '', ['0:kelpa-editor-placeholder-title', '0:kelpa-editor-placeholder-body kelpa-editor-placeholder-body-block']],
    ['a title only', 'Plan', ['4:kelpa-editor-placeholder-body kelpa-editor-placeholder-body-block']],
    ['a title and empty lines', 'Plan\n\n', ['5:kelpa-editor-placeholder-body kelpa-editor-placeholder-body-inline']],
    ['a title and a body', 'Plan\nmilk', []],
    ['a body without a title', '\nmilk', ['0:kelpa-editor-placeholder-title']],
  ])('%s', (_name, doc, expected) => {
    expect(widgetClasses(doc)).toEqual(expected);
  });
});
