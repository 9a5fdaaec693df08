// @vitest-environment jsdom
import { renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { buildPlaceRows, type RowNote, type RowsInput } from '../../domain/notes-place';
import { SLICED_ROWS_FROM, usePlaceRows, type ShownPlaceRows } from './usePlaceRows';

const note = (id: string, updatedAt = 1): RowNote => ({ id, isPinned: false, createdAt: 1, updatedAt, deletedAt: null });
const input: RowsInput = { pinnedApart: true, grouping: null, columns: null };

describe('usePlaceRows', () => {
  it('keeps its rows for a list whose one record changed, and builds them for a new order or input', () => {
    const first = [note('a'), note('b'), note('c')];
    const { result, rerender } = renderHook(({ notes, rowsInput }) => usePlaceRows(notes, rowsInput), {
      initialProps: { notes: first, rowsInput: input },
    });
    const rows = result.current;
    expect(rows.orderedIds).toEqual(['a', 'b', 'c']);

    const saved = [first[0]!, note('b', 2), first[2]!];
    rerender({ notes: saved, rowsInput: { ...input } });
    expect(result.current.rows).toBe(rows.rows);
    expect(result.current.notes).toBe(saved);

    rerender({ notes: [first[1]!, first[0]!, first[2]!], rowsInput: input });
    expect(result.current.orderedIds).toEqual(['b', 'a', 'c']);

    const reordered = result.current;
    rerender({ notes: [first[1]!, first[0]!, first[2]!], rowsInput: { ...input, columns: 2 } });
    expect(result.current).not.toBe(reordered);
    expect(result.current.rows).toEqual([
      { kind: 'cards', itemIds: ['b', 'a'] },
      { kind: 'cards', itemIds: ['c'] },
    ]);
  });

  it('gives the list shown before the last one its rows back when it comes back as it was, for the same input only', () => {
    const plain = [note('a'), note('b'), note('c')];
    const { result, rerender } = renderHook(({ notes, rowsInput }) => usePlaceRows(notes, rowsInput), {
      initialProps: { notes: plain, rowsInput: input },
    });
    const rows = result.current;
    rerender({ notes: [note('c')], rowsInput: input });
    expect(result.current.orderedIds).toEqual(['c']);
    rerender({ notes: plain, rowsInput: input });
    expect(result.current).toBe(rows);
    rerender({ notes: [note('c')], rowsInput: input });
    rerender({ notes: plain, rowsInput: { ...input, columns: 2 } });
    expect(result.current).not.toBe(rows);
    expect(result.current.orderedIds).toEqual(['a', 'b', 'c']);
  });

  describe('the rest of a long list coming after its start', () => {
    const whole = Array.from({ length: SLICED_ROWS_FROM + 10 }, (_, i) => note(`n${i}`));
    const start = whole.slice(0, 120);
    const grid: RowsInput = { ...input, columns: 3 };

    function renderShown(notes: readonly RowNote[], rowsInput = grid) {
      const seen: ShownPlaceRows<RowNote>[] = [];
      const hook = renderHook(
        ({ list, rowsInput: given }) => {
          const shown = usePlaceRows(list, given);
          seen.push(shown);
          return shown;
        },
        { initialProps: { list: notes, rowsInput } },
      );
      return { ...hook, seen };
    }

    it('shows the start, marked arriving, until the rows of the whole are built, then the whole', async () => {
      const { result, rerender, seen } = renderShown(start);
      const startRows = result.current.rows;
      rerender({ list: whole, rowsInput: grid });
      expect(result.current.arriving).toBe(true);
      expect(result.current.notes).toBe(start);
      expect(result.current.rows).toBe(startRows);
      await waitFor(() => expect(result.current.arriving).toBe(false));
      expect(result.current.notes).toBe(whole);
      expect(result.current.rows).toEqual(buildPlaceRows(whole, grid).rows);
      // Nothing but the start or the whole was ever shown.
      expect(new Set(seen.map((shown) => shown.notes))).toEqual(new Set([start, whole]));
    });

    it('builds at once a long list that does not begin with the notes shown', () => {
      const { result, rerender } = renderShown(start);
      const reordered = [whole[1]!, whole[0]!, ...whole.slice(2)];
      rerender({ list: reordered, rowsInput: grid });
      expect(result.current.arriving).toBe(false);
      expect(result.current.notes).toBe(reordered);
      expect(result.current.orderedIds.slice(0, 2)).toEqual(['n1', 'n0']);
    });

    it('shows a newer list rather than the rows of one it replaced while they were built', async () => {
      const { result, rerender, seen } = renderShown(start);
      rerender({ list: whole, rowsInput: grid });
      const newer = [...whole, note('last')];
      rerender({ list: newer, rowsInput: grid });
      await waitFor(() => expect(result.current.notes).toBe(newer));
      expect(result.current.arriving).toBe(false);
      expect(result.current.orderedIds.at(-1)).toBe('last');
      expect(seen.some((shown) => shown.notes === whole)).toBe(false);
    });

    it('builds at once for a new column count, from the notes shown', () => {
      const { result, rerender } = renderShown(start);
      rerender({ list: whole, rowsInput: grid });
      const wider: RowsInput = { ...grid, columns: 4 };
      rerender({ list: whole, rowsInput: wider });
      expect(result.current.arriving).toBe(false);
      expect(result.current.rows).toEqual(buildPlaceRows(whole, wider).rows);
    });
  });
});
