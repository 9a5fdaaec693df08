// The keyboard's place in a chips panel while the search field keeps the caret: null is the field
// itself; otherwise a category and a chip in it. Up and down move between categories (up from the
// first returns to the field), left and right between the chips of one category.

export interface ChipFocusAt<C extends string> {
  readonly category: C;
  readonly index: number;
}

export interface FocusCategory<C extends string> {
  readonly category: C;
  readonly size: number;
}

export type FocusKey = 'ArrowDown' | 'ArrowUp' | 'ArrowLeft' | 'ArrowRight';

export function moveChipFocus<C extends string>(
  focus: ChipFocusAt<C> | null,
  key: FocusKey,
  categories: readonly FocusCategory<C>[],
): ChipFocusAt<C> | null {
  const present = categories.filter((c) => c.size > 0);
  if (present.length === 0) return null;
  const at = focus === null ? -1 : present.findIndex((c) => c.category === focus.category);
  if (focus === null || at < 0) return key === 'ArrowDown' ? { category: present[0]!.category, index: 0 } : null;
  const size = present[at]!.size;
  switch (key) {
    case 'ArrowDown':
      return at + 1 < present.length
        ? { category: present[at + 1]!.category, index: 0 }
        : { category: focus.category, index: Math.min(focus.index, size - 1) };
    case 'ArrowUp':
      return at === 0 ? null : { category: present[at - 1]!.category, index: 0 };
    case 'ArrowRight':
      return { category: focus.category, index: Math.min(focus.index + 1, size - 1) };
    case 'ArrowLeft':
      return { category: focus.category, index: Math.max(focus.index - 1, 0) };
  }
}

/** One row of chips (the hash-tag results): down and right move on, up and left move back, up from the first leaves. */
export function moveInRow(index: number | null, key: FocusKey, size: number): number | null {
  if (size === 0) return null;
  if (index === null) return key === 'ArrowDown' ? 0 : null;
  if (key === 'ArrowDown' || key === 'ArrowRight') return Math.min(index + 1, size - 1);
  return index === 0 ? (key === 'ArrowUp' ? null : 0) : index - 1;
}
