// The provider and hooks: a hook outside its provider names both; inside, selectors read the store.

import { createElement, type ReactElement } from 'react';
import { renderToString } from 'react-dom/server';
import { describe, expect, it, vi } from 'vitest';
import { NotesStoreProvider, useNotesStore, useNotesStoreApi } from './kit';
import type { NotesStore, NotesStoreSnapshot } from './types';

function Probe({ read }: { read: () => unknown }): ReactElement {
  return createElement('span', null, String(read()));
}

function fakeStore(snapshot: Partial<NotesStoreSnapshot>): NotesStore {
  return { getState: () => snapshot as NotesStoreSnapshot, subscribe: () => () => undefined } as unknown as NotesStore;
}

describe('outside the provider', () => {
  it.each([
    {
      hook: 'useNotesStore',
      read: function useRead() {
        return useNotesStore((s) => s.view);
      },
    },
    {
      hook: 'useNotesStoreApi',
      read: function useRead() {
        return useNotesStoreApi();
      },
    },
  ])('$hook throws an error naming the hook and the provider', ({ hook, read }) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => renderToString(createElement(Probe, { read }))).toThrow(`${hook} must be used within NotesStoreProvider`);
    error.mockRestore();
  });
});

describe('inside the provider', () => {
  it('selectors read the state and the api is the store', () => {
    const store = fakeStore({ view: 'archive', notes: [] });
    let api: NotesStore | null = null;
    const html = renderToString(
      createElement(
        NotesStoreProvider,
        { store },
        createElement(Probe, {
          read: function useRead() {
            api = useNotesStoreApi();
            return useNotesStore((s) => s.view);
          },
        }),
      ),
    );
    expect(html).toContain('archive');
    expect(api).toBe(store);
  });
});
