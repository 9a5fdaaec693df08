// The shortcut table as key bindings, and Mod-Shift-z for redo.

import { redo } from '@codemirror/commands';
import { Prec, type Extension } from '@codemirror/state';
import { keymap } from '@codemirror/view';
import { editorKeymapTable } from '../../../domain/markdown-editing';
import { applyEditorCommand } from './applyEditorCommand';

export const formatKeymap: Extension = Prec.high(
  keymap.of(
    editorKeymapTable.map((entry) => ({ key: entry.key, run: (view) => applyEditorCommand(view, entry.command), preventDefault: true })),
  ),
);

export const redoKey: Extension = Prec.high(keymap.of([{ key: 'Mod-Shift-z', run: redo, preventDefault: true }]));
