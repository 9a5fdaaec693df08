import { describe, expect, it } from 'vitest';
import {
  aspectOf,
  buildGalleryRows,
  galleryRowIndexOf,
  galleryRowKey,
  galleryRowPitch,
  galleryRowTop,
  packSequence,
  periodHeaderIndex,
  scrollAnchorOf,
  type GalleryItem,
  type GalleryRow,
} from './layout';

const item = (id: string, aspect: number): GalleryItem => ({ id, aspect });

function row(r: GalleryRow): Extract<GalleryRow, { kind: 'row' }> {
  if (r.kind !== 'row') throw new Error(`not a gallery row: ${r.kind}`);
  return r;
}

describe('packSequence', () => {
  it('fills a row up to the width, scales it, and gives the last row the height of the row above', () => {
    const rows = packSequence([item('a', 16 / 9), item('b', 16 / 9), item('c', 4 / 3), item('d', 1)], 1000, 180);
    expect(rows).toHaveLength(2);
    const first = row(rows[0]!);
    expect(first.items.map((i) => i.id)).toEqual(['a', 'b', 'c']);
    expect(first.height).toBeCloseTo((976 / 880) * 180, 6);
    expect(first.height).toBeCloseTo(199.6, 1);
    // The scaled row fills the width exactly, gaps included.
    expect(first.items.reduce((s, i) => s + i.width, 0) + 24).toBeCloseTo(1000, 6);
    const last = row(rows[1]!);
    expect(last.items.map((i) => i.id)).toEqual(['d']);
    expect(last.height).toBeCloseTo(first.height, 6);
    expect(last.items[0]!.width).toBeCloseTo(first.height, 6);
  });

  it.each([
    // [case, aspects, width, target, expected last row height]
    ['alone: the target height, never stretched', [1], 1000, 180, 180],
    ['a drawing left over: as tall as the full row above', [1, 1, 1], 500, 180, 244],
    ['after a row of one wide drawing: as tall as that row', [0.2, 0.2, 10, 0.2], 300, 100, 30],
    ['the row above would not leave room: it fills the width instead', [1, 1, 4], 420, 100, 105],
  ])('sizes the last row: %s', (_case, aspects, width, target, expected) => {
    const rows = packSequence(
      aspects.map((aspect, i) => item(String(i), aspect)),
      width,
      target,
    );
    expect(row(rows[rows.length - 1]!).height).toBeCloseTo(expected, 6);
  });

  it('shrinks a last row holding one item wider than the container', () => {
    const rows = packSequence([item('wide', 10)], 1000, 180);
    expect(row(rows[0]!).height).toBeCloseTo(100, 6);
    expect(row(rows[0]!).items[0]!.width).toBeCloseTo(1000, 6);
  });

  it('caps the stretch of a full row at twice the target height', () => {
    // Two tall items fit the row, a wide third does not; the first row would need far more than 2x.
    const rows = packSequence([item('a', 0.2), item('b', 0.2), item('c', 10)], 300, 100);
    expect(row(rows[0]!).items.map((i) => i.id)).toEqual(['a', 'b']);
    expect(row(rows[0]!).height).toBe(200);
  });

  it('places the first item of a row even when it alone is too wide', () => {
    const rows = packSequence([item('a', 10), item('b', 10)], 500, 100);
    expect(rows.map((r) => row(r).items.map((i) => i.id))).toEqual([['a'], ['b']]);
    expect(row(rows[0]!).height).toBeCloseTo(50, 6);
  });

  it('packs nothing from no items', () => {
    expect(packSequence([], 1000, 180)).toEqual([]);
  });
});

describe('aspectOf', () => {
  it.each([
    [1600, 900, 16 / 9],
    [100, 0, 1],
    [100, -5, 1],
    [0, 100, 1],
    [Number.NaN, 100, 1],
  ])('%s x %s -> %s', (w, h, expected) => {
    expect(aspectOf(w, h)).toBeCloseTo(expected, 9);
  });
});

describe('buildGalleryRows', () => {
  it('builds nothing while the width is unknown', () => {
    expect(buildGalleryRows({ pinned: [item('p', 1)], others: [item('a', 1)], width: 0, target: 180 })).toEqual([]);
  });

  it('sets pinned drawings apart under headers and packs each period separately', () => {
    const rows = buildGalleryRows({
      pinned: [item('p', 1)],
      others: new Map([
        ['2026-12', [item('a', 1), item('b', 1)]],
        ['2026-11', [item('c', 1)]],
      ]),
      width: 1000,
      target: 180,
    });
    expect(rows.map(galleryRowKey)).toEqual(['header:pinned', 'p', 'header:other', 'header:2026-12', 'a', 'header:2026-11', 'c']);
  });

  it('shows no section headers without pinned rows, and no "other" header without other rows', () => {
    expect(buildGalleryRows({ pinned: [], others: [item('a', 1)], width: 1000, target: 96 }).map(galleryRowKey)).toEqual(['a']);
    expect(buildGalleryRows({ pinned: [item('p', 1)], others: [], width: 1000, target: 96 }).map(galleryRowKey)).toEqual([
      'header:pinned',
      'p',
    ]);
  });
});

describe('scroll anchor and offsets', () => {
  const rows = buildGalleryRows({
    pinned: [item('p', 1)],
    others: [item('a', 10), item('b', 10), item('c', 10)],
    width: 1000,
    target: 100,
  });
  // header 28, p 100+12, header 28, a 100+12, b 112, c 112

  it('has no anchor at the top', () => {
    expect(scrollAnchorOf(rows, 0, 100)).toBeNull();
  });

  it.each([
    [1, 'p'],
    [139, 'p'],
    [140, 'a'],
    [168, 'a'],
    [279, 'a'],
    [280, 'b'],
    [10_000, null],
  ])('offset %s anchors on %s', (offset, expected) => {
    expect(scrollAnchorOf(rows, offset, 100)).toBe(expected);
  });

  it('finds the row of an item and its top', () => {
    const index = galleryRowIndexOf(rows, 'b');
    expect(index).toBe(4);
    expect(galleryRowTop(rows, index, 100)).toBe(28 + 112 + 28 + 112);
    expect(galleryRowIndexOf(rows, 'missing')).toBe(-1);
  });

  it('gives headers and unknown rows their pitch', () => {
    expect(galleryRowPitch(rows[0], 100)).toBe(28);
    expect(galleryRowPitch(undefined, 180)).toBe(192);
  });
});

describe('periodHeaderIndex', () => {
  const rows = buildGalleryRows({
    pinned: [],
    others: new Map([
      ['2026-12', [item('a', 1)]],
      ['2026-09', [item('b', 1)]],
    ]),
    width: 1000,
    target: 100,
  });

  it.each([
    ['2026-12', 0],
    ['2026-09', 2],
    ['2026-11', 0],
    ['2026-08', 2],
    ['2026-W10', -1],
  ])('%s -> row %s', (key, expected) => {
    expect(periodHeaderIndex(rows, key)).toBe(expected);
  });
});
