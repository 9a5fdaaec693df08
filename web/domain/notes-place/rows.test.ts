import { describe, expect, it } from 'vitest';
import {
  buildPlaceRows,
  buildPlaceRowsInSlices,
  chunkIntoCards,
  isHeadOf,
  placeRowKey,
  rowIndexOf,
  sameRowsShape,
  splitPinnedBlock,
  type RowNote,
  type RowsInput,
} from './rows';

const day = (d: number) => new Date(2024, 2, d, 12).getTime();
const note = (id: string, created: number, isPinned = false): RowNote => ({
  id,
  isPinned,
  createdAt: created,
  updatedAt: created,
  deletedAt: null,
});
const notes = [note('p1', day(1), true), note('a', day(20)), note('b', day(5)), note('p2', day(2), true), note('c', day(19))];
const byWeek = { granularity: 'week', field: 'createdAt', direction: 'desc', weekStart: 'monday' } as const;

describe('place rows', () => {
  it('puts the pinned block first and chunks the others into rows of cards', () => {
    const { rows, orderedIds } = buildPlaceRows(notes, { pinnedApart: true, grouping: null, columns: 2 });
    expect(rows).toEqual([
      { kind: 'pinned', itemIds: ['p1', 'p2'], hasOthers: true },
      { kind: 'cards', itemIds: ['a', 'b'] },
      { kind: 'cards', itemIds: ['c'] },
    ]);
    expect(orderedIds).toEqual(['p1', 'p2', 'a', 'b', 'c']);
    expect(rows.map(placeRowKey)).toEqual(['pinned-block', 'a', 'c']);
  });

  it.each([
    ['a list', { pinnedApart: true, grouping: null, columns: null }, 1_000_000],
    ['a grid by week', { pinnedApart: true, grouping: byWeek, columns: 3 }, Math.ceil(1_000_000 / 3) + 1],
  ] as const)('builds %s of a million notes', (_, input, rowCount) => {
    // Beyond what one call's arguments can hold: the engine's stack overflowed on half a million.
    const many = Array.from({ length: 1_000_000 }, (_, i) => note(`n${i}`, day(10)));
    const { rows, orderedIds } = buildPlaceRows(many, input);
    expect(orderedIds).toHaveLength(1_000_000);
    expect(orderedIds.at(-1)).toBe('n999999');
    expect(rows).toHaveLength(rowCount);
  });

  it('keeps pinned notes in place where they are not kept apart', () => {
    const { rows, orderedIds } = buildPlaceRows(notes, { pinnedApart: false, grouping: null, columns: null });
    expect(rows.map(placeRowKey)).toEqual(['p1', 'a', 'b', 'p2', 'c']);
    expect(orderedIds).toEqual(['p1', 'a', 'b', 'p2', 'c']);
  });

  it('groups the others into periods, newest first, keeping result order within a period', () => {
    const { rows, orderedIds } = buildPlaceRows(notes, { pinnedApart: true, grouping: byWeek, columns: null });
    expect(rows.map(placeRowKey)).toEqual(['pinned-block', 'header:2024-W12', 'a', 'c', 'header:2024-W10', 'b']);
    expect(orderedIds).toEqual(['p1', 'p2', 'a', 'c', 'b']);
    expect(rowIndexOf(rows, 'c')).toBe(3);
    expect(rowIndexOf(rows, 'p2')).toBe(0);
  });

  it('orders periods ascending for an ascending order', () => {
    const { rows } = buildPlaceRows(notes, { pinnedApart: true, grouping: { ...byWeek, direction: 'asc' }, columns: 3 });
    expect(rows.map(placeRowKey)).toEqual(['pinned-block', 'header:2024-W10', 'b', 'header:2024-W12', 'a']);
  });

  it('omits the "Others" part when all notes are pinned', () => {
    const { rows } = buildPlaceRows([note('p', day(1), true)], { pinnedApart: true, grouping: byWeek, columns: 2 });
    expect(rows).toEqual([{ kind: 'pinned', itemIds: ['p'], hasOthers: false }]);
  });
});

describe('grid rows from list rows', () => {
  it('chunks each period into rows of k cards', () => {
    const list = buildPlaceRows(notes, { pinnedApart: true, grouping: byWeek, columns: null }).rows;
    const grid = buildPlaceRows(notes, { pinnedApart: true, grouping: byWeek, columns: 2 }).rows;
    expect(chunkIntoCards(list, 2)).toEqual(grid);
    expect(chunkIntoCards(list, 1).map(placeRowKey)).toEqual(['pinned-block', 'header:2024-W12', 'a', 'c', 'header:2024-W10', 'b']);
  });
});

describe('the pinned block in rows', () => {
  const pinnedNotes = ['p1', 'p2', 'p3', 'p4', 'p5'].map((id, i) => note(id, day(i + 1), true));
  const part = (itemIds: string[], first: boolean, last: boolean, hasOthers: boolean) => ({
    kind: 'pinnedRow',
    itemIds,
    first,
    last,
    hasOthers,
  });

  it.each([
    [
      'rows of two cards, the others after',
      [...pinnedNotes, note('a', day(20))],
      2,
      [
        part(['p1', 'p2'], true, false, true),
        part(['p3', 'p4'], false, false, true),
        part(['p5'], false, true, true),
        { kind: 'cards', itemIds: ['a'] },
      ],
    ],
    ['one note per row in the list', pinnedNotes.slice(0, 2), 1, [part(['p1'], true, false, false), part(['p2'], false, true, false)]],
    ['a block that fills one row', pinnedNotes.slice(0, 3), 3, [part(['p1', 'p2', 'p3'], true, true, false)]],
    ['no pinned notes', [note('a', day(20)), note('b', day(5))], 2, [{ kind: 'cards', itemIds: ['a', 'b'] }]],
  ])('%s', (_name, input, columns, expected) => {
    const { rows } = buildPlaceRows(input, { pinnedApart: true, grouping: null, columns });
    expect(splitPinnedBlock(rows, columns)).toEqual(expected);
  });

  it('finds a pinned note in its own row and keys each row apart', () => {
    const { rows } = buildPlaceRows([...pinnedNotes, note('a', day(20))], { pinnedApart: true, grouping: byWeek, columns: 2 });
    const split = splitPinnedBlock(rows, 2);
    expect(rowIndexOf(split, 'p4')).toBe(1);
    expect(rowIndexOf(split, 'a')).toBe(4);
    expect(new Set(split.map(placeRowKey)).size).toBe(split.length);
  });
});

describe('sameRowsShape', () => {
  const plain = { pinnedApart: true, grouping: null, columns: null } as const;
  const grouped = { ...plain, grouping: byWeek } as const;
  // The list with the note at `index` replaced by a copy with `change` applied (a fresh record, as a save gives).
  const withChange = (index: number, change: Partial<RowNote>) => notes.map((n, i) => (i === index ? { ...n, ...change } : n));
  const b = notes.findIndex((n) => n.id === 'b');

  it.each([
    ['the same list', notes, plain, true],
    ['a fresh record with the same keys (a saved text)', withChange(b, { updatedAt: day(30) }), plain, true],
    ['a note moved within its week', withChange(b, { createdAt: day(6) }), grouped, true],
    ['a note moved into another week', withChange(b, { createdAt: day(12) }), grouped, false],
    ['a note pinned where pins are kept apart', withChange(b, { isPinned: true }), plain, false],
    ['a note pinned where pins are not kept apart', withChange(b, { isPinned: true }), { ...plain, pinnedApart: false }, true],
    ['two notes swapped', [notes[1]!, notes[0]!, ...notes.slice(2)], plain, false],
    ['a note gone', notes.slice(1), plain, false],
    ['another note in the place of one', withChange(b, { id: 'z' }), plain, false],
  ])('%s: %s', (_what, after, input, same) => {
    expect(sameRowsShape(notes, after, input)).toBe(same);
    // Reused rows are the rows the new list would build.
    if (same) expect(buildPlaceRows(after, input)).toEqual(buildPlaceRows(notes, input));
  });
});

describe('rows built in slices', () => {
  // 5,000 notes over some weeks, every seventh pinned.
  const many = Array.from({ length: 5_000 }, (_, i) => note(`n${i}`, day(1 + (i % 28)), i % 7 === 0));
  // A clock that moves a millisecond at every look: a slice of 8 ms is eight looks long.
  const ticking = () => {
    let now = 0;
    return () => (now += 1);
  };

  it.each<[string, RowsInput]>([
    ['a list', { pinnedApart: true, grouping: null, columns: null }],
    ['a grid', { pinnedApart: true, grouping: null, columns: 3 }],
    ['a grid by week, pins in place', { pinnedApart: false, grouping: byWeek, columns: 4 }],
    ['a list by week, ascending', { pinnedApart: true, grouping: { ...byWeek, direction: 'asc' }, columns: null }],
  ])('%s: the same rows as one build, with pauses between the slices', async (_name, input) => {
    let pauses = 0;
    const sliced = await buildPlaceRowsInSlices(many, input, {
      pause: () => {
        pauses += 1;
        return Promise.resolve();
      },
      proceed: () => true,
      now: ticking(),
    });
    expect(sliced).toEqual(buildPlaceRows(many, input));
    expect(pauses).toBeGreaterThan(0);
  });

  it('stops once told to, answering nothing', async () => {
    let pauses = 0;
    const sliced = await buildPlaceRowsInSlices(
      many,
      { pinnedApart: true, grouping: byWeek, columns: 2 },
      {
        pause: () => Promise.resolve(),
        proceed: () => (pauses += 1) < 2,
        now: ticking(),
      },
    );
    expect(sliced).toBeNull();
    expect(pauses).toBe(2);
  });

  it.each([
    ['the start of the list', notes.slice(0, 2), true],
    ['the whole list', notes, true],
    ['an empty start', [], true],
    ['fresh records of the same notes', notes.slice(0, 2).map((n) => ({ ...n, updatedAt: day(30) })), true],
    ['a note pinned since', [notes[0]!, { ...notes[1]!, isPinned: true }], false],
    ['another order', [notes[1]!, notes[0]!], false],
    ['a longer list', [...notes, note('z', day(3))], false],
  ])('isHeadOf: %s → %s', (_name, head, expected) => {
    expect(isHeadOf(head, notes)).toBe(expected);
  });
});
