import { useLayoutEffect, type RefObject } from 'react';

export const TAG_HIDDEN_CLASS = 'noteTagChipHidden';

/**
 * Keeps the chips of tag rows that fit: chips are measured in order and kept while their widths
 * plus the gaps stay within the row width + 0.5 px; the rest get the hidden class. The rows are
 * handled together, all their writes before all their reads and the reads before the last writes,
 * so that a batch of rows costs one layout, not one per row.
 */
function fitTagRows(rows: readonly HTMLElement[]): void {
  const chipsOf = rows.map((row) => Array.from(row.children) as HTMLElement[]);
  for (const chips of chipsOf)
    for (const chip of chips) if (chip.classList.contains(TAG_HIDDEN_CLASS)) chip.classList.remove(TAG_HIDDEN_CLASS);
  const overflowing = rows.map((row, r) => {
    const width = row.clientWidth;
    const gap = Number.parseFloat(getComputedStyle(row).columnGap) || 0;
    let used = 0;
    return (chipsOf[r] ?? []).filter((chip, index) => {
      used += chip.offsetWidth + (index > 0 ? gap : 0);
      return used > width + 0.5;
    });
  });
  for (const chips of overflowing) for (const chip of chips) chip.classList.add(TAG_HIDDEN_CLASS);
}

/** Keeps the chips of one tag row that fit (see `fitTagRows`). */
export function fitTagChips(row: HTMLElement): void {
  fitTagRows([row]);
}

/** The tag row each observed element (a row or its parent) stands for. */
const rowOf = new WeakMap<Element, HTMLElement>();
let sharedObserver: ResizeObserver | null = null;

/**
 * One observer for every tag row on screen: the rows a layout resized, or that just started to be
 * watched, are fitted in one batch before the frame is painted.
 */
function tagRowObserver(): ResizeObserver {
  sharedObserver ??= new ResizeObserver((entries) => {
    const rows = new Set<HTMLElement>();
    for (const entry of entries) {
      const row = rowOf.get(entry.target);
      if (row !== undefined && row.isConnected) rows.add(row);
    }
    fitTagRows([...rows]);
  });
  return sharedObserver;
}

/** Fits the row now and after every resize of it or its parent, until the returned function is called. */
function watchTagRow(row: HTMLElement): () => void {
  const observer = tagRowObserver();
  const parent = row.parentElement;
  const watched = parent === null ? [row] : [row, parent];
  for (const element of watched) {
    rowOf.set(element, row);
    observer.observe(element);
  }
  return () => {
    for (const element of watched) {
      observer.unobserve(element);
      if (rowOf.get(element) === row) rowOf.delete(element);
    }
  };
}

export function useTagOverflow(rowRef: RefObject<HTMLElement | null>, count: number): void {
  useLayoutEffect(() => {
    const row = rowRef.current;
    if (row === null || count === 0 || typeof ResizeObserver === 'undefined') return;
    // A newly observed element is reported with the next layout, before that frame is painted: the
    // chips that do not fit never show.
    return watchTagRow(row);
  }, [rowRef, count]);
}
