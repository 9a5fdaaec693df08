// Undo groups split where typing turns into deleting or back: undoing after typing then deleting
// restores only the deletion.

import { isolateHistory } from '@codemirror/commands';
import { EditorState, StateField, type Extension, type Transaction } from '@codemirror/state';

type EditClass = 'typing' | 'deleting';

function classOf(tr: Transaction): EditClass | null {
  if (tr.isUserEvent('input.type')) return 'typing';
  if (tr.isUserEvent('delete')) return 'deleting';
  return null;
}

const lastEditClass = StateField.define<EditClass | null>({
  create: () => null,
  update: (value, tr) => classOf(tr) ?? value,
});

const boundary = EditorState.transactionExtender.of((tr) => {
  const next = classOf(tr);
  const last = tr.startState.field(lastEditClass, false) ?? null;
  return next !== null && last !== null && next !== last ? { annotations: isolateHistory.of('before') } : null;
});

export const undoTypeBoundary: Extension = [lastEditClass, boundary];
