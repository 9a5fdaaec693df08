// Keys typed into an editor just before it turned to another note (the press of "New note" with
// keys still on their way to the page) belong to the note it showed then. They are typed into that
// note's last state, in an editor of its own that is never shown, with the same key bindings and
// input handlers as the visible one.

import type { EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import type { HeldKey } from '../kit/heldKeys';
import { typeHeldKeys } from './typeHeldKeys';

/**
 * Answers `state` with `keys` typed at its selection. `muted` is on while they are typed: the
 * editor's own listeners must not take the changes for the note the visible editor shows.
 */
export function typeBehind(state: EditorState, keys: readonly HeldKey[], muted: { current: boolean }): EditorState {
  muted.current = true;
  const unseen = new EditorView({ state });
  try {
    typeHeldKeys(unseen, keys);
    return unseen.state;
  } finally {
    unseen.destroy();
    muted.current = false;
  }
}
