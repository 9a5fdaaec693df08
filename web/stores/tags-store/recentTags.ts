// The most recently applied tags of the filter chips: newest first, each once, at most five.

const RECENT_TAGS_LIMIT = 5;

/** The id in front, the older list without it behind, cut to the limit. */
export function pushRecentTag(recent: readonly string[], id: string): readonly string[] {
  return [id, ...recent.filter((held) => held !== id)].slice(0, RECENT_TAGS_LIMIT);
}
