// A triple click selects the clicked line without its line break.

import type { Extension } from '@codemirror/state';
import { EditorView } from '@codemirror/view';

export const tripleClickLine: Extension = EditorView.domEventHandlers({
  mousedown(event, view) {
    if (event.button !== 0 || event.detail !== 3) return false;
    const pos = view.posAtCoords({ x: event.clientX, y: event.clientY });
    if (pos === null) return false;
    const line = view.state.doc.lineAt(pos);
    event.preventDefault();
    view.dispatch({ selection: { anchor: line.from, head: line.to }, userEvent: 'select.pointer' });
    return true;
  },
});
