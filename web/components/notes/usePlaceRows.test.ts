// @vitest-environment jsdom
import { renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { RowNote, RowsInput } from '../../domain/notes-place';
import { usePlaceRows } from './usePlaceRows';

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

    rerender({ notes: [first[0]!, note('b', 2), first[2]!], rowsInput: { ...input } });
    expect(result.current).toBe(rows);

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
});
