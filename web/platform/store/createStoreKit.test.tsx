// @vitest-environment jsdom
// The store kit in React: a selector re-renders its component only when its pick changes, a hook
// outside its provider names itself and the provider, and two providers of one kit stay apart.

import { act, cleanup, render, renderHook, screen } from '@testing-library/react';
import { useCallback, type ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createStore, type Store } from './createStore';
import { createStoreKit } from './createStoreKit';

interface Counters {
  readonly left: number;
  readonly right: number;
  readonly words: readonly string[];
}

const counters = (): Store<Counters> => createStore<Counters>({ left: 0, right: 0, words: [] });
const kit = createStoreKit<Store<Counters>>('Counters');

afterEach(cleanup);

/** Shows one pick of the store and counts its renders under `name`. */
function Probe({ name, pick, renders }: { name: string; pick: (state: Counters) => unknown; renders: Record<string, number> }) {
  renders[name] = (renders[name] ?? 0) + 1;
  const value = kit.useStore(pick);
  return <span data-testid={name}>{String(value)}</span>;
}

const pickLeft = (state: Counters) => state.left;
const pickRight = (state: Counters) => state.right;

describe('a selector', () => {
  it('re-renders its component only when its slice changes', () => {
    const store = counters();
    const renders: Record<string, number> = {};
    render(
      <kit.Provider store={store}>
        <Probe name="left" pick={pickLeft} renders={renders} />
        <Probe name="right" pick={pickRight} renders={renders} />
      </kit.Provider>,
    );
    expect(renders).toEqual({ left: 1, right: 1 });

    act(() => store.set({ left: 1 }));
    expect(screen.getByTestId('left').textContent).toBe('1');
    expect(renders).toEqual({ left: 2, right: 1 });

    act(() => store.set({ right: 5 }));
    expect(screen.getByTestId('right').textContent).toBe('5');
    expect(renders).toEqual({ left: 2, right: 2 });

    // A patch that changes nothing reaches nobody.
    act(() => store.set({ left: 1, right: 5 }));
    expect(renders).toEqual({ left: 2, right: 2 });
  });

  it('with an equality keeps a built value while it stays equal', () => {
    const store = counters();
    const seen: (readonly string[])[] = [];
    const sameWords = (a: readonly string[], b: readonly string[]) => a.join() === b.join();
    function Words() {
      const words = kit.useStore(
        useCallback((state: Counters) => state.words.map((word) => word.toUpperCase()), []),
        sameWords,
      );
      seen.push(words);
      return null;
    }
    render(
      <kit.Provider store={store}>
        <Words />
      </kit.Provider>,
    );
    act(() => store.set({ words: ['a'] }));
    act(() => store.set({ words: ['a'] }));
    act(() => store.set({ left: 3 }));
    act(() => store.set({ words: ['a', 'b'] }));
    expect(seen.map((words) => words.join())).toEqual(['', 'A', 'A,B']);
  });
});

describe('outside its provider', () => {
  it.each<{ hook: string; use: () => unknown }>([
    { hook: 'useCountersStore', use: () => kit.useStore(pickLeft) },
    { hook: 'useCountersStoreApi', use: () => kit.useStoreApi() },
    { hook: 'useCountersGate', use: () => kit.useProvided('useCountersGate') },
  ])('$hook throws an error naming itself and CountersStoreProvider', ({ hook, use }) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(use)).toThrow(new Error(`${hook} must be used within CountersStoreProvider`));
  });

  it('the optional hook answers null, and the store inside the provider', () => {
    const store = counters();
    expect(renderHook(() => kit.useOptionalProvided()).result.current).toBeNull();
    const wrapper = ({ children }: { children: ReactNode }) => <kit.Provider store={store}>{children}</kit.Provider>;
    const inside = renderHook(() => [kit.useOptionalProvided(), kit.useStoreApi(), kit.useProvided('useCountersGate')], { wrapper });
    expect(inside.result.current).toEqual([store, store, store]);
  });
});

describe('two providers of one kit', () => {
  it('each hands down its own store, and a change in one leaves the other alone', () => {
    const first = counters();
    const second = counters();
    const renders: Record<string, number> = {};
    render(
      <>
        <kit.Provider store={first}>
          <Probe name="first" pick={pickLeft} renders={renders} />
        </kit.Provider>
        <kit.Provider store={second}>
          <Probe name="second" pick={pickLeft} renders={renders} />
        </kit.Provider>
      </>,
    );
    act(() => first.set({ left: 7 }));
    expect(screen.getByTestId('first').textContent).toBe('7');
    expect(screen.getByTestId('second').textContent).toBe('0');
    expect(renders).toEqual({ first: 2, second: 1 });

    act(() => second.set({ left: 2 }));
    expect([screen.getByTestId('first').textContent, screen.getByTestId('second').textContent]).toEqual(['7', '2']);
  });

  it('a provider inside another hides the outer one from its subtree', () => {
    const outer = counters();
    const inner = counters();
    const renders: Record<string, number> = {};
    render(
      <kit.Provider store={outer}>
        <Probe name="outer" pick={pickLeft} renders={renders} />
        <kit.Provider store={inner}>
          <Probe name="inner" pick={pickLeft} renders={renders} />
        </kit.Provider>
      </kit.Provider>,
    );
    act(() => inner.set({ left: 4 }));
    expect([screen.getByTestId('outer').textContent, screen.getByTestId('inner').textContent]).toEqual(['0', '4']);
    expect(renders).toEqual({ outer: 1, inner: 2 });
  });
});

describe('a provider whose value holds the store', () => {
  interface Runtime {
    readonly counters: Store<Counters>;
    readonly label: string;
  }
  const runtimeKit = createStoreKit('Runtime', { prop: 'runtime', storeOf: (runtime: Runtime) => runtime.counters });

  it('selects from the held store, answers it as the api and the whole value to hooks of its own', () => {
    const runtime: Runtime = { counters: counters(), label: 'main' };
    const wrapper = ({ children }: { children: ReactNode }) => <runtimeKit.Provider runtime={runtime}>{children}</runtimeKit.Provider>;
    const { result } = renderHook(
      () => ({ left: runtimeKit.useStore(pickLeft), api: runtimeKit.useStoreApi(), label: runtimeKit.useProvided('useLabel').label }),
      { wrapper },
    );
    expect(result.current).toEqual({ left: 0, api: runtime.counters, label: 'main' });
    act(() => runtime.counters.set({ left: 9 }));
    expect(result.current.left).toBe(9);
  });
});
