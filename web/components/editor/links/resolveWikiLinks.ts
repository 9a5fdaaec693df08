// The wiki links of the open note, each resolved to a note (or not) against the link data.

import { canonicalLinkTitle, type WikiLinkMatch } from '../../../domain/markdown';
import type { LinkData } from './linkData';
import { titleIndexOf } from '../../../domain/note-titles';

type WikiLinkClass = 'kelpa-wiki-resolved' | 'kelpa-wiki-stale' | 'kelpa-wiki-unresolved';

/** One link of the open editor: offsets of the whole link, brackets included. */
export interface WikiLinkRange {
  readonly from: number;
  readonly to: number;
  readonly raw: string;
  readonly canonicalTitle: string | null;
  readonly cssClass: WikiLinkClass;
  readonly targetNoteId: string | null;
  /** The target's current title, for a stale link. */
  readonly currentTargetTitle: string | null;
}

// Link texts repeat from keystroke to keystroke: their canonical titles are kept, up to a bound.
const canonicalCache = new Map<string, string | null>();
const CANONICAL_CACHE_LIMIT = 10_000;

function canonicalOf(raw: string): string | null {
  const known = canonicalCache.get(raw);
  if (known !== undefined) return known;
  const title = canonicalLinkTitle(raw);
  if (canonicalCache.size >= CANONICAL_CACHE_LIMIT) canonicalCache.clear();
  canonicalCache.set(raw, title);
  return title;
}

/** One found link, resolved against the link data (through its title index). */
export function resolveWikiLink(link: WikiLinkMatch, data: LinkData): WikiLinkRange {
  const canonicalTitle = canonicalOf(link.raw);
  const base = { from: link.from, to: link.to, raw: link.raw, canonicalTitle };
  if (canonicalTitle === null) return { ...base, cssClass: 'kelpa-wiki-unresolved', targetNoteId: null, currentTargetTitle: null };
  const index = titleIndexOf(data.noteTitles);
  const pinned = data.linkTargets.get(canonicalTitle);
  if (pinned !== undefined) {
    const current = index.titleById.get(pinned) ?? null;
    const stale = current !== null && current !== canonicalTitle;
    return {
      ...base,
      cssClass: stale ? 'kelpa-wiki-stale' : 'kelpa-wiki-resolved',
      targetNoteId: pinned,
      currentTargetTitle: stale ? current : null,
    };
  }
  const target = index.newestByTitle.get(canonicalTitle) ?? null;
  return {
    ...base,
    cssClass: target === null ? 'kelpa-wiki-unresolved' : 'kelpa-wiki-resolved',
    targetNoteId: target,
    currentTargetTitle: null,
  };
}
