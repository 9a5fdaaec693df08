// Shortcuts on non-Latin layouts: a Ctrl/Cmd press whose key is not the Latin character of its
// physical key runs the editor's bindings once more with that Latin character.

import { Prec, type Extension } from '@codemirror/state';
import { EditorView, runScopeHandlers } from '@codemirror/view';
import { latinCharOfKey, shiftedLatinKey } from '../../../domain/markdown-editing';

/** The synthetic press for `event`, or null when the editor's own bindings already see the Latin key. */
function latinShortcutEvent(event: KeyboardEvent): KeyboardEvent | null {
  if (!(event.ctrlKey || event.metaKey) || event.isComposing) return null;
  const latin = latinCharOfKey(event.key, event.code);
  if (latin === null || latin === event.key) return null;
  const upper = latin.toUpperCase();
  if (event.keyCode === upper.charCodeAt(0)) return null;
  return new KeyboardEvent('keydown', {
    key: shiftedLatinKey(latin, event.shiftKey),
    code: event.code,
    keyCode: upper.charCodeAt(0),
    ctrlKey: event.ctrlKey,
    metaKey: event.metaKey,
    shiftKey: event.shiftKey,
    altKey: event.altKey,
    bubbles: true,
    cancelable: true,
  });
}

export const latinShortcutShim: Extension = Prec.highest(
  EditorView.domEventHandlers({
    keydown(event, view) {
      if (view.composing) return false;
      const synthetic = latinShortcutEvent(event);
      if (synthetic === null || !runScopeHandlers(view, synthetic, 'editor')) return false;
      event.preventDefault();
      return true;
    },
  }),
);
