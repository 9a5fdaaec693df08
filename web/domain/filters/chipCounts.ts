// How a tag or colour chip shows its count: absent while no counts are known (the chip stays
// usable), else the count, with the chip disabled at 0 unless it is selected (so it can still be
// unselected).

export interface ChipCountState {
  readonly count: number | null;
  readonly disabled: boolean;
}

export function chipCountState(counts: ReadonlyMap<string, number> | null, key: string, selected: boolean): ChipCountState {
  if (counts === null) return { count: null, disabled: false };
  const count = counts.get(key) ?? 0;
  return { count, disabled: count === 0 && !selected };
}

/**
 * The colours after a click on `key`: with match "single" the only selected colour clears and any
 * other becomes the only one; with "any" the colour is toggled.
 */
export function toggleChipColor(selected: readonly string[], match: 'any' | 'single', key: string): string[] {
  if (match === 'single') return selected.length === 1 && selected[0] === key ? [] : [key];
  return selected.includes(key) ? selected.filter((k) => k !== key) : [...selected, key];
}
