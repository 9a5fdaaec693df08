// Types held keys into an editor as if they had been pressed there: each goes through the editor's
// key bindings first (Enter on the title line, list continuation, Backspace), then through its
// input handlers (closing brackets and the like), else it is inserted at the selection.

import { deleteCharBackward, insertNewlineAndIndent } from '@codemirror/commands';
import { EditorView, runScopeHandlers } from '@codemirror/view';
import type { HeldKey } from '../kit/heldKeys';

export function typeHeldKeys(view: EditorView, keys: readonly HeldKey[]): void {
  for (const held of keys) {
    const event = new KeyboardEvent('keydown', {
      key: held.key,
      code: held.code,
      shiftKey: held.shiftKey,
      bubbles: true,
      cancelable: true,
    });
    if (runScopeHandlers(view, event, 'editor')) continue;
    if (held.key === 'Enter') insertNewlineAndIndent(view);
    else if (held.key === 'Backspace') deleteCharBackward(view);
    else typeText(view, held.key);
  }
}

function typeText(view: EditorView, text: string): void {
  const { from, to } = view.state.selection.main;
  const insert = () =>
    view.state.update({
      changes: { from, to, insert: text },
      selection: { anchor: from + text.length },
      userEvent: 'input.type',
      scrollIntoView: true,
    });
  if (view.state.facet(EditorView.inputHandler).some((handler) => handler(view, from, to, text, insert))) return;
  view.dispatch(insert());
}
