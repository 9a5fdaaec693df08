// The formatting commands by name: one transaction on the main selection per run.

import type { TransactionSpec } from '@codemirror/state';
import type { EditorView } from '@codemirror/view';
import {
  INLINE_COMMANDS,
  INSERT_COMMANDS,
  isEditorCommand,
  type InlineCommand,
  type InsertCommand,
  type LineCommand,
} from '../../../domain/markdown-editing';
import { inlineToggleSpec } from './inlineToggle';
import { insertSpec } from './inserts';
import { lineCommandSpec } from './lineCommands';

/**
 * Runs `command` on the main selection. False when the editor is read-only or the name is not a
 * command, and for inline and insert commands when nothing changes or a code insert is refused;
 * line commands answer true even when they changed nothing.
 */
export function applyEditorCommand(view: EditorView, command: string): boolean {
  const state = view.state;
  if (state.readOnly || !isEditorCommand(command)) return false;
  let spec: TransactionSpec | null;
  if ((INLINE_COMMANDS as readonly string[]).includes(command)) spec = inlineToggleSpec(state, command as InlineCommand);
  else if ((INSERT_COMMANDS as readonly string[]).includes(command)) spec = insertSpec(state, command as InsertCommand);
  else {
    spec = lineCommandSpec(state, command as LineCommand);
    if (spec !== null) view.dispatch({ ...spec, scrollIntoView: true, userEvent: 'input' });
    return true;
  }
  if (spec === null) return false;
  const tr = state.update({ ...spec, scrollIntoView: true, userEvent: spec.changes === undefined ? 'select' : 'input' });
  if (tr.changes.empty && tr.newSelection.eq(state.selection)) return false;
  view.dispatch(tr);
  return true;
}
