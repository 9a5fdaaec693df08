// Where an unresolved link leads when followed: the newest live note that carries its canonical
// title, if any.

import { canonicalLinkTitle } from '../../../domain/markdown';
import type { LinkNoteTitle } from './linkData';
import { titleIndexOf } from '../../../domain/note-titles';

/** The note an unresolved link text opens, or null when a note must be created for it. */
export function unresolvedLinkTarget(raw: string, noteTitles: readonly LinkNoteTitle[]): string | null {
  const title = canonicalLinkTitle(raw);
  if (title === null) return null;
  return titleIndexOf(noteTitles).newestByTitle.get(title) ?? null;
}
