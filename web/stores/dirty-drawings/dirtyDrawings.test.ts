// @vitest-environment jsdom
// The page's dirty-drawings store in React: views follow the provided store's set and re-render only
// when it changes; its hooks outside the provider name themselves.

import { act, cleanup, renderHook } from '@testing-library/react';
import { createElement, type ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createDirtyDrawingsStore } from '../../domain/drawing-close';
import { DirtyDrawingsStoreProvider, useDirtyDrawingsStore, useDirtyDrawingsStoreApi } from './kit';

afterEach(cleanup);

describe('the dirty drawings of a page', () => {
  it('follow the provided store and re-render only for a change of the set', () => {
    const store = createDirtyDrawingsStore();
    let renders = 0;
    const { result } = renderHook(
      () => {
        renders++;
        return useDirtyDrawingsStore((state) => state.dirtyIds);
      },
      { wrapper: ({ children }: { children: ReactNode }) => createElement(DirtyDrawingsStoreProvider, { store }, children) },
    );
    const empty = result.current;
    expect([...empty]).toEqual([]);

    act(() => store.setDrawingDirty('d1', true));
    act(() => store.setDrawingDirty('d2', true));
    expect([...result.current]).toEqual(['d1', 'd2']);
    const seen = renders;
    act(() => store.setDrawingDirty('d1', true));
    expect(renders).toBe(seen);

    act(() => store.forgetDrawing('d1'));
    act(() => store.setDrawingDirty('d2', false));
    expect(result.current).toBe(empty);
  });

  it.each<[string, () => unknown]>([
    ['useDirtyDrawingsStore', () => useDirtyDrawingsStore((s) => s.dirtyIds)],
    ['useDirtyDrawingsStoreApi', () => useDirtyDrawingsStoreApi()],
  ])('%s outside the provider names itself and the provider', (name, useHook) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(useHook)).toThrow(`${name} must be used within DirtyDrawingsStoreProvider`);
  });
});
