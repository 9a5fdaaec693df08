// The bare anchor of the editor benchmark: a CodeMirror view without extensions, which the runner
// shows in a plain WebKit view of its own (bench/editor/bare_editor_view.c) over the text of the
// note it types into. Built as one script (bench/editor/bare.vite.config.ts) that defines
// `window.kelpaBareEditor(text)`: it covers the page with the view, focuses it with the caret at
// the end, and answers a function that takes it out again.

import { EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';

declare global {
  interface Window {
    kelpaBareEditor: (text: string) => () => void;
  }
}

window.kelpaBareEditor = (text) => {
  const host = document.createElement('div');
  host.setAttribute('data-bare-editor', '');
  host.style.cssText = 'position:fixed;inset:0;z-index:100000;background:#fff;color:#000;font:14px sans-serif;overflow:hidden;';
  document.body.append(host);
  const view = new EditorView({
    parent: host,
    state: EditorState.create({ doc: text, selection: { anchor: text.length } }),
  });
  view.dom.style.height = '100%';
  view.focus();
  view.dispatch({ effects: EditorView.scrollIntoView(text.length) });
  return () => {
    view.destroy();
    host.remove();
  };
};
