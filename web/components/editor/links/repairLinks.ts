// Links whose target note was renamed since they were written, and rewriting them.

import type { EditorView } from '@codemirror/view';
import type { LinkNoteTitle } from './linkData';
import { titleIndexOf } from '../../../domain/note-titles';
import { wikiLinksOf } from './wikiLinkField';

export interface StaleLinkTarget {
  /** The stored (old) link title. */
  readonly targetTitleRaw: string;
  readonly currentTitle: string;
}

/** Target note id to its stored and current title, for targets whose title moved on. */
export function staleLinkTargets(
  linkTargets: ReadonlyMap<string, string>,
  noteTitles: readonly LinkNoteTitle[],
): Map<string, StaleLinkTarget> {
  const { titleById } = titleIndexOf(noteTitles);
  const stale = new Map<string, StaleLinkTarget>();
  for (const [stored, targetId] of linkTargets) {
    const current = titleById.get(targetId) ?? null;
    if (current !== null && current !== stored) stale.set(targetId, { targetTitleRaw: stored, currentTitle: current });
  }
  return stale;
}

/**
 * Replaces every link whose canonical title is `storedTitle` by "[[" + `newTitle` + "]]", in one
 * transaction. Nothing happens in a read-only editor; answers whether anything changed.
 */
export function repairLinkText(view: EditorView, storedTitle: string, newTitle: string): boolean {
  if (view.state.readOnly) return false;
  const insert = `[[${newTitle}]]`;
  const changes = wikiLinksOf(view.state)
    .filter((link) => link.canonicalTitle === storedTitle)
    .map((link) => ({ from: link.from, to: link.to, insert }));
  if (changes.length === 0) return false;
  view.dispatch({ changes, userEvent: 'input.repair' });
  return true;
}
