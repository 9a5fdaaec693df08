// The justified gallery: thumbnails packed into rows at a target height, each full row scaled to
// fill the width (at most twice as tall); the last row is never stretched to fill, it keeps the
// height of the row above it (so a drawing left over is as big as its neighbours above), or the
// target height when it is the only row; pinned drawings and each period packed on their own, with
// headers between them.

import { appendAll } from '../lists';

const GALLERY_GAP = 12;
const GALLERY_HEADER_PITCH = 28;
const MAX_ROW_SCALE = 2;

export interface GalleryItem {
  readonly id: string;
  /** Width divided by height. */
  readonly aspect: number;
}

interface GalleryCell {
  readonly id: string;
  readonly width: number;
}

export type GalleryRow =
  | { readonly kind: 'section'; readonly section: 'pinned' | 'other' }
  | { readonly kind: 'period'; readonly periodKey: string }
  | { readonly kind: 'row'; readonly height: number; readonly items: readonly GalleryCell[] };

/** Width over height of a drawing; 1 when the height says nothing. */
export function aspectOf(width: number, height: number): number {
  if (!(height > 0) || !(width > 0)) return 1;
  return width / height;
}

/** The items of one sequence in rows: each row a list of items, in order. */
function splitIntoRows(items: readonly GalleryItem[], width: number, target: number): GalleryItem[][] {
  const rows: GalleryItem[][] = [];
  let row: GalleryItem[] = [];
  let rowWidth = 0;
  for (const item of items) {
    const itemWidth = item.aspect * target;
    if (row.length > 0 && rowWidth + GALLERY_GAP + itemWidth > width) {
      rows.push(row);
      row = [];
      rowWidth = 0;
    }
    rowWidth = row.length === 0 ? itemWidth : rowWidth + GALLERY_GAP + itemWidth;
    row.push(item);
  }
  if (row.length > 0) rows.push(row);
  return rows;
}

/** One sequence of items packed into justified rows. */
export function packSequence(items: readonly GalleryItem[], width: number, target: number): GalleryRow[] {
  const rows = splitIntoRows(items, width, target);
  let above = 1;
  return rows.map((row, index) => {
    const aspects = row.reduce((sum, item) => sum + item.aspect, 0);
    const natural = aspects * target;
    const scale = natural > 0 ? (width - GALLERY_GAP * (row.length - 1)) / natural : 1;
    const capped = Math.min(index === rows.length - 1 ? above : MAX_ROW_SCALE, scale);
    above = capped;
    const height = capped * target;
    return { kind: 'row', height, items: row.map((item) => ({ id: item.id, width: item.aspect * height })) };
  });
}

export interface GalleryInput {
  /** Pinned drawings set apart; empty when they are not. */
  readonly pinned: readonly GalleryItem[];
  /** The others: one sequence, or one per period (in display order) when grouped. */
  readonly others: readonly GalleryItem[] | ReadonlyMap<string, readonly GalleryItem[]>;
  readonly width: number;
  readonly target: number;
}

/** Every row of the gallery's virtual list; none while the width is unknown. */
export function buildGalleryRows(input: GalleryInput): GalleryRow[] {
  const { width, target } = input;
  if (!(width > 0)) return [];
  const rows: GalleryRow[] = [];
  const pinnedRows = packSequence(input.pinned, width, target);
  const otherRows: GalleryRow[] = [];
  if (input.others instanceof Map) {
    for (const [periodKey, items] of input.others as ReadonlyMap<string, readonly GalleryItem[]>) {
      if (items.length === 0) continue;
      otherRows.push({ kind: 'period', periodKey });
      appendAll(otherRows, packSequence(items, width, target));
    }
  } else {
    appendAll(otherRows, packSequence(input.others as readonly GalleryItem[], width, target));
  }
  if (pinnedRows.length > 0) {
    rows.push({ kind: 'section', section: 'pinned' });
    appendAll(rows, pinnedRows);
    if (otherRows.length > 0) rows.push({ kind: 'section', section: 'other' });
  }
  appendAll(rows, otherRows);
  return rows;
}

/** The virtual list's key of a row. */
export function galleryRowKey(row: GalleryRow): string {
  if (row.kind === 'section') return `header:${row.section}`;
  if (row.kind === 'period') return `header:${row.periodKey}`;
  return row.items[0]?.id ?? 'row:empty';
}

/** The room a row takes in the list, gap below included; T + gap for a row not laid out yet. */
export function galleryRowPitch(row: GalleryRow | undefined, target: number): number {
  if (row === undefined) return target + GALLERY_GAP;
  if (row.kind === 'row') return row.height + GALLERY_GAP;
  return GALLERY_HEADER_PITCH;
}

/** The first item of the first gallery row whose bottom lies below the scroll offset. */
export function scrollAnchorOf(rows: readonly GalleryRow[], scrollTop: number, target: number): string | null {
  if (!(scrollTop > 0)) return null;
  let bottom = 0;
  for (const row of rows) {
    bottom += galleryRowPitch(row, target);
    if (row.kind === 'row' && bottom > scrollTop) return row.items[0]?.id ?? null;
  }
  return null;
}

/** Index of the gallery row holding a drawing, or -1. */
export function galleryRowIndexOf(rows: readonly GalleryRow[], id: string): number {
  return rows.findIndex((row) => row.kind === 'row' && row.items.some((item) => item.id === id));
}

/** Top offset of the row at an index. */
export function galleryRowTop(rows: readonly GalleryRow[], index: number, target: number): number {
  let top = 0;
  for (let i = 0; i < index && i < rows.length; i += 1) top += galleryRowPitch(rows[i], target);
  return top;
}

/**
 * The header row a timeline click scrolls to: the period's own header, else the nearest header of
 * the same granularity (period keys of one granularity sort as text).
 */
export function periodHeaderIndex(rows: readonly GalleryRow[], periodKey: string): number {
  let best = -1;
  let bestDistance = Infinity;
  const shape = periodKey.replace(/\d/g, '0');
  rows.forEach((row, index) => {
    if (row.kind !== 'period') return;
    if (row.periodKey === periodKey) {
      best = index;
      bestDistance = -1;
      return;
    }
    if (bestDistance < 0 || row.periodKey.replace(/\d/g, '0') !== shape) return;
    const distance = Math.abs(periodOrdinal(row.periodKey) - periodOrdinal(periodKey));
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  });
  return best;
}

/** A number that grows with the period key: comparable within one granularity. */
function periodOrdinal(key: string): number {
  const parts = key.split(/-W?/).map(Number);
  return parts.reduce((acc, part) => acc * 100 + (Number.isFinite(part) ? part : 0), 0);
}
