import { useLayoutEffect, type RefObject } from 'react';

export const TAG_HIDDEN_CLASS = 'noteTagChipHidden';

/**
 * Keeps the chips of a tag row that fit: after every resize of the row or its parent, chips are
 * measured in order and kept while their widths plus the gaps stay within the row width + 0.5 px;
 * the rest get the hidden class.
 */
export function fitTagChips(row: HTMLElement): void {
  const chips = Array.from(row.children) as HTMLElement[];
  for (const chip of chips) chip.classList.remove(TAG_HIDDEN_CLASS);
  const width = row.clientWidth;
  const gap = Number.parseFloat(getComputedStyle(row).columnGap) || 0;
  let used = 0;
  chips.forEach((chip, index) => {
    used += chip.offsetWidth + (index > 0 ? gap : 0);
    if (used > width + 0.5) chip.classList.add(TAG_HIDDEN_CLASS);
  });
}

export function useTagOverflow(rowRef: RefObject<HTMLElement | null>, count: number): void {
  useLayoutEffect(() => {
    const row = rowRef.current;
    if (row === null || count === 0 || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => fitTagChips(row));
    observer.observe(row);
    if (row.parentElement !== null) observer.observe(row.parentElement);
    fitTagChips(row);
    return () => observer.disconnect();
  }, [rowRef, count]);
}
