// The state container of the page stores: which patches reach the listeners, subscriptions that
// come and go while the listeners run, the snapshot with the actions, and the loading rule.

import { describe, expect, it } from 'vitest';
import { createStore, snapshotWithActions, withLoading, type LoadingState } from './createStore';

interface Fields {
  readonly count: number;
  readonly list: readonly number[];
  readonly label: string | null;
}

const LIST = [1, 2];
const fields = () => createStore<Fields>({ count: 0, list: LIST, label: null });

describe('a patch', () => {
  it.each<{ name: string; patch: Partial<Fields>; told: boolean }>([
    { name: 'changing a field', patch: { count: 1 }, told: true },
    { name: 'a new list equal in content', patch: { list: [1, 2] }, told: true },
    { name: 'a null made a text', patch: { label: '' }, told: true },
    { name: 'the same values', patch: { count: 0, list: LIST, label: null }, told: false },
    { name: 'empty', patch: {}, told: false },
  ])('$name tells the listeners: $told', ({ patch, told }) => {
    const store = fields();
    const before = store.getState();
    let calls = 0;
    store.subscribe(() => calls++);
    store.set(patch);
    expect(calls).toBe(told ? 1 : 0);
    expect(store.getState() === before).toBe(!told);
    expect(store.state).toBe(store.getState());
    expect(store.getState()).toEqual({ ...before, ...patch });
  });
});

describe('subscriptions', () => {
  it('the same listener twice is told twice and leaves one subscription at a time', () => {
    const store = fields();
    let calls = 0;
    const listener = () => calls++;
    const leaveFirst = store.subscribe(listener);
    const leaveSecond = store.subscribe(listener);
    store.set({ count: 1 });
    expect(calls).toBe(2);
    leaveFirst();
    store.set({ count: 2 });
    expect(calls).toBe(3);
    leaveSecond();
    store.set({ count: 3 });
    expect(calls).toBe(3);
  });

  it('a listener that leaves or joins while the listeners run changes only the next round', () => {
    const store = fields();
    const heard: string[] = [];
    const leaveB = store.subscribe(() => heard.push('b'));
    store.subscribe(() => {
      heard.push('a');
      leaveB();
      store.subscribe(() => heard.push('late'));
    });
    // Registered before "a": "b" runs in the round that removes it.
    store.set({ count: 1 });
    expect(heard).toEqual(['b', 'a']);
    heard.length = 0;
    store.set({ count: 2 });
    expect(heard).toEqual(['a', 'late']);
  });
});

describe('the snapshot with the actions', () => {
  it('keeps its identity while the state does and carries the actions', () => {
    const store = fields();
    const actions = { bump: () => store.set({ count: store.state.count + 1 }) };
    const snapshot = snapshotWithActions(store, () => actions);
    const first = snapshot();
    expect(snapshot()).toBe(first);
    store.set({ count: 0 });
    expect(snapshot()).toBe(first);
    first.bump();
    expect(snapshot()).not.toBe(first);
    expect(snapshot()).toMatchObject({ count: 1, bump: actions.bump });
  });
});

describe('the loading rule', () => {
  interface Loading extends LoadingState {
    readonly value: number;
  }
  const loading = () => createStore<Loading>({ value: 0, isLoading: false, error: 'an older failure' });

  it('loads while the action runs and answers its result', async () => {
    const store = loading();
    const seen: Loading[] = [];
    store.subscribe(() => seen.push(store.state));
    expect(await withLoading(store, async () => (store.set({ value: 5 }), 'done'))).toBe('done');
    expect(seen.map(({ isLoading, error, value }) => [isLoading, error, value])).toEqual([
      [true, null, 0],
      [true, null, 5],
      [false, null, 5],
    ]);
  });

  it.each<{ name: string; thrown: unknown; message: string }>([
    { name: 'an error', thrown: new Error('disk is full'), message: 'disk is full' },
    { name: 'a bare value', thrown: 'refused', message: 'refused' },
  ])('keeps the message of $name, passes the failure on and stops loading in one change', async ({ thrown, message }) => {
    const store = loading();
    const seen: [boolean, string | null][] = [];
    store.subscribe(() => seen.push([store.state.isLoading, store.state.error]));
    await expect(withLoading(store, () => Promise.reject(thrown))).rejects.toBe(thrown);
    expect(seen).toEqual([
      [true, null],
      [false, message],
    ]);
  });
});
