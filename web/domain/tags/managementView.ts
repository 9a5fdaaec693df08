// What the tags page lists for a search text: the matching tags (locale-aware lower-casing), split
// into the pinned and the unpinned part, and whether the text already names a tag.

export interface ManagedTag {
  readonly id: string;
  readonly name: string;
  readonly isPinned: boolean;
}

export interface ManagementView<T extends ManagedTag> {
  readonly trimmed: string;
  readonly filtered: readonly T[];
  /** Some tag's name equals the trimmed text in any letter case. */
  readonly exists: boolean;
  readonly pinned: readonly T[];
  readonly unpinned: readonly T[];
  readonly pinnedIds: readonly string[];
}

const lower = (text: string) => text.toLocaleLowerCase();

export function tagsManagementView<T extends ManagedTag>(tags: readonly T[], search: string): ManagementView<T> {
  const trimmed = search.trim();
  const wanted = lower(trimmed);
  const filtered = trimmed === '' ? tags : tags.filter((tag) => lower(tag.name).includes(wanted));
  const exists = trimmed !== '' && tags.some((tag) => lower(tag.name) === wanted);
  const pinned = filtered.filter((tag) => tag.isPinned);
  const unpinned = filtered.filter((tag) => !tag.isPinned);
  return { trimmed, filtered, exists, pinned, unpinned, pinnedIds: pinned.map((tag) => tag.id) };
}

/** A new tag may be made of the text: it is not blank and names no tag yet. */
export function canCreateTag(view: ManagementView<ManagedTag>): boolean {
  return view.trimmed !== '' && !view.exists;
}
