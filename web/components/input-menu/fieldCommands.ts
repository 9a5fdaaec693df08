// What the text menu's entries do to a field: the document's own clipboard commands on the
// field's selection, and selecting the whole field.

import type { FieldSelection, MenuField } from './inputMenuField';

export type FieldCommand = 'cut' | 'copy' | 'paste' | 'selectAll';

function refocus(field: MenuField, selection: FieldSelection | null): void {
  field.focus();
  if (selection === null) return;
  try {
    field.setSelectionRange(selection.start, selection.end);
  } catch {
    // Input types without a selection range (e-mail, number) keep whatever the browser has.
  }
}

/**
 * Where the document refuses a scripted paste (a browser without our host's permission), the
 * text is read through the clipboard interface and typed in, so undo and change events still
 * see an ordinary edit.
 */
async function pasteThroughClipboard(field: MenuField, selection: FieldSelection | null): Promise<void> {
  const text = await navigator.clipboard.readText();
  refocus(field, selection);
  if (!document.execCommand('insertText', false, text)) field.setRangeText(text, selection?.start ?? 0, selection?.end ?? 0, 'end');
}

/** Runs one entry on the field, with the selection it had when the menu opened. */
export function runFieldCommand(command: FieldCommand, field: MenuField, selection: FieldSelection | null): void {
  refocus(field, selection);
  if (command === 'selectAll') {
    field.select();
    return;
  }
  const done = document.execCommand(command);
  if (done || command !== 'paste' || navigator.clipboard === undefined) return;
  pasteThroughClipboard(field, selection).catch((err: unknown) => console.warn('[input-menu] paste failed', err));
}
