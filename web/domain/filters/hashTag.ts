// The hash-tag mode of a search field: "#wor" at the end of the query offers the tags whose names
// contain "wor"; choosing one cuts the hash sign and the word from the query.

export interface TrailingHashTag {
  /** Index of the "#" in the query. */
  readonly start: number;
  /** The text after the "#", trimmed. */
  readonly text: string;
}

/** The last "#" that starts a word (at the start of the query or after white space), with the text after it. */
export function findTrailingHashTag(query: string): TrailingHashTag | null {
  for (let i = query.length - 1; i >= 0; i -= 1) {
    if (query[i] !== '#') continue;
    if (i > 0 && !/\s/.test(query[i - 1]!)) continue;
    return { start: i, text: query.slice(i + 1).trim() };
  }
  return null;
}

/** The tags whose names contain the text, ignoring case, in the order given. */
export function tagsMatchingHash<T extends { readonly name: string }>(tags: readonly T[], text: string): T[] {
  const wanted = text.trim().toLocaleLowerCase();
  return tags.filter((tag) => tag.name.toLocaleLowerCase().includes(wanted));
}

/** The query without the hash sign and the word after it, trailing spaces trimmed. */
export function cutHashTag(query: string, hash: TrailingHashTag): string {
  return query.slice(0, hash.start).trimEnd();
}
