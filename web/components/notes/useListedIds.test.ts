// @vitest-environment jsdom
import { renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useListedIds } from './useListedIds';

const notes = (...ids: string[]) => ids.map((id) => ({ id }));

describe('useListedIds', () => {
  it.each([
    { change: 'a record replaced in its place', next: notes('a', 'b', 'c'), kept: true },
    { change: 'two notes swapped', next: notes('b', 'a', 'c'), kept: false },
    { change: 'a note gone', next: notes('a', 'c'), kept: false },
    { change: 'a note added', next: notes('a', 'b', 'c', 'd'), kept: false },
    { change: 'an empty list', next: notes(), kept: false },
  ])('$change: the same array is $kept', ({ next, kept }) => {
    const { result, rerender } = renderHook(({ list }) => useListedIds(list), { initialProps: { list: notes('a', 'b', 'c') } });
    const first = result.current;
    expect(first).toEqual(['a', 'b', 'c']);
    rerender({ list: next });
    expect(result.current).toEqual(next.map((note) => note.id));
    expect(result.current === first).toBe(kept);
  });

  it('gives the list shown before the last one its ids back when it comes back as it was', () => {
    const plain = notes('a', 'b', 'c');
    const { result, rerender } = renderHook(({ list }) => useListedIds(list), { initialProps: { list: plain } });
    const ids = result.current;
    rerender({ list: notes('b') });
    expect(result.current).toEqual(['b']);
    rerender({ list: plain });
    expect(result.current).toBe(ids);
  });
});
