// The link titles a note's body holds: what its link rows are made from.
import { canonicalLinkTitle } from './canonicalTitle';
import { extractWikiLinkTitles } from './wikiLinks';

/** The distinct canonical link titles of a body, outside code, in order of first occurrence. */
export function distinctLinkTitles(body: string): string[] {
  const titles: string[] = [];
  const seen = new Set<string>();
  for (const raw of extractWikiLinkTitles(body)) {
    if (raw.trim() === '') continue;
    const title = canonicalLinkTitle(raw);
    if (title === null || title === '' || seen.has(title)) continue;
    seen.add(title);
    titles.push(title);
  }
  return titles;
}
