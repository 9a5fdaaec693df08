// The rows of the notes list: the pinned block first (in the views that keep pinned notes apart),
// then one row per other note.

import type { NoteRecord } from '../../stores/notes-store';

export type NotesListRow =
  | { readonly kind: 'pinned'; readonly notes: readonly NoteRecord[]; readonly hasOthers: boolean }
  | { readonly kind: 'note'; readonly note: NoteRecord };

/** Pinned notes form their own block in the notes view and whenever the result spans the archive too. */
export function listRows(notes: readonly NoteRecord[], pinnedApart: boolean): NotesListRow[] {
  if (!pinnedApart) return notes.map((note) => ({ kind: 'note', note }));
  const pinned = notes.filter((n) => n.isPinned);
  const others = notes.filter((n) => !n.isPinned);
  const rows: NotesListRow[] = pinned.length > 0 ? [{ kind: 'pinned', notes: pinned, hasOthers: others.length > 0 }] : [];
  for (const note of others) rows.push({ kind: 'note', note });
  return rows;
}

export function rowKey(row: NotesListRow): string {
  return row.kind === 'pinned' ? 'pinned-block' : row.note.id;
}

/** The display order of the listed notes: pinned ids first when the block is shown. */
export function orderedIds(rows: readonly NotesListRow[]): string[] {
  return rows.flatMap((row) => (row.kind === 'pinned' ? row.notes.map((n) => n.id) : [row.note.id]));
}
