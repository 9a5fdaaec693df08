// Closing tabs through the drawing close gate, and the clean-up of closed drawings.

import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import type { CloseTabsVerdict, TabRef } from '../../domain/workspace/types';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { layout, testStore } from './testKit';
import type { NotesStoreOptions } from './types';

let host: SqlHost;

beforeAll(async () => {
  host = await startSqlHost();
});
afterAll(async () => {
  await host.stop();
});

const drawing = (id: string): TabRef => ({ kind: 'drawing', id });
const proceed = (parked: string[] = [], refused: string[] = []): CloseTabsVerdict => ({ verdict: 'proceed', parked, refused });

/** Two groups with tabs on: g1 [d:a d:b], g2 [d:c d:d]. */
async function setup(options: NotesStoreOptions = {}) {
  const closed: string[] = [];
  const { store } = testStore(host.adapter('main'), {
    getTabsEnabled: () => true,
    onDrawingClosed: (id) => void closed.push(id),
    ...options,
  });
  await store.openDrawingInTab('a');
  await store.openDrawingInTab('b');
  await store.moveTabRefToNewGroup(drawing('c'));
  await store.openDrawingInTab('d', 'g2');
  return { store, closed, picture: () => layout(store) };
}

describe('closeTabsByRefs', () => {
  it('closes the refs once the gate proceeds', async () => {
    const { store, picture, closed } = await setup();
    expect(picture()).toBe('g2: g1[*d:a d:b] g2[*d:c d:d]');
    expect(await store.closeTabsByRefs([drawing('b'), drawing('d')])).toBe('proceed');
    expect(picture()).toBe('g2: g1[*d:a] g2[*d:c]');
    expect(closed).toEqual(['b', 'd']);
  });

  it('keeps refused drawings and closes parked ones anywhere', async () => {
    const { store, picture } = await setup({ confirmClosingTabs: async () => proceed(['c'], ['b']) });
    await store.closeTabsByRefs([drawing('a'), drawing('b')]);
    expect(picture()).toBe('g2: g1[*d:b] g2[*d:d]');
  });

  it.each([
    { refused: ['a'], answer: 'proceed' },
    { refused: [], answer: 'cancel' },
  ])('a cancel closes nothing and answers $answer when refused $refused', async ({ refused, answer }) => {
    const { store, picture } = await setup({ confirmClosingTabs: async () => ({ verdict: 'cancel', parked: [], refused }) });
    expect(await store.closeTabsByRefs([drawing('a')])).toBe(answer);
    expect(picture()).toBe('g2: g1[*d:a d:b] g2[*d:c d:d]');
  });
});

describe('closing groups and all tabs', () => {
  it('closeGroup removes the group when all its tabs may close', async () => {
    const { store, picture } = await setup();
    expect(await store.closeGroup('g2')).toBe(true);
    expect(picture()).toBe('g1: g1[*d:a d:b]');
  });

  it('a panel stays while some of its tabs stay', async () => {
    const { store, picture } = await setup({ confirmClosingTabs: async () => proceed([], ['d']) });
    expect(await store.closeAllTabs()).toBe(true);
    expect(picture()).toBe('g2: g2[*d:d]');
  });

  it('closeAllTabs empties the workspace', async () => {
    const { store, closed } = await setup();
    expect(await store.closeAllTabs()).toBe(true);
    expect(store.getState().workspace).toEqual({ groups: [], sizes: [], activeGroupId: null });
    expect(closed).toEqual(['a', 'b', 'c', 'd']);
  });

  it('collapseTabsToActive closes the hidden tabs', async () => {
    const { store, picture } = await setup();
    expect(await store.collapseTabsToActive()).toBe(true);
    expect(picture()).toBe('g2: g1[*d:a] g2[*d:c]');
  });

  it('a gate that cancels keeps everything', async () => {
    const { store, picture } = await setup({ confirmClosingTabs: async () => ({ verdict: 'cancel', parked: [], refused: [] }) });
    expect(await store.closeAllTabs()).toBe(false);
    expect(await store.collapseTabsToActive()).toBe(false);
    await store.closeDrawingTab('a');
    expect(picture()).toBe('g2: g1[*d:a d:b] g2[*d:c d:d]');
  });
});

describe('drawing clean-ups', () => {
  it('run one after another in closing order, a failure logged and the next still run', async () => {
    const order: string[] = [];
    const finish = new Map<string, () => void>();
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { store, picture } = await setup({
      onDrawingClosed: async (id) => {
        order.push(`start ${id}`);
        await new Promise<void>((resolve) => finish.set(id, resolve));
        order.push(`end ${id}`);
        if (id === 'a') throw new Error('backdrop gone');
      },
    });
    const closing = store.closeTabsByRefs([drawing('a'), drawing('b')]);
    await vi.waitFor(() => expect(finish.has('a')).toBe(true));
    // Both tabs are gone and both clean-ups asked for: the second waits for the first.
    expect(picture()).toBe('g2: g2[*d:c d:d]');
    expect(order).toEqual(['start a']);
    finish.get('a')!();
    await vi.waitFor(() => expect(finish.has('b')).toBe(true));
    finish.get('b')!();
    await closing;
    expect(order).toEqual(['start a', 'end a', 'start b', 'end b']);
    expect(error).toHaveBeenCalledWith('notesStore: close-path cleanup of drawing a failed', expect.any(Error));
    error.mockRestore();
  });

  it('skip drawings popped out or handed off', async () => {
    const { store, closed } = await setup();
    expect(store.popOutDrawing('a')).toBe(true);
    expect(store.popOutDrawing('zz')).toBe(false);
    store.markDrawingHandoff('c');
    await store.closeTabsByRefs([drawing('c'), drawing('d')]);
    expect(closed).toEqual(['d']);
    expect(store.getState().windowedRefs).toEqual([drawing('a')]);
  });
});
