import { canonicalTitleForm } from '../../domain/markdown';
import type { NoteRecord } from '../../stores/notes-store';

/** The title a note's window carries: its title, else the canonical form of its first line, else "Note". */
export function windowTitleOf(note: Pick<NoteRecord, 'title' | 'content'>, untitled: string): string {
  if (note.title !== null && note.title !== '') return note.title;
  const first = canonicalTitleForm(note.content.split('\n', 1)[0] ?? '');
  return first !== '' ? first : untitled;
}
