// The state container of every page store, without React: the state, its patches and the listeners.
// A patch that changes no field (by identity) tells nobody, so views re-render only for a change.

import { createListeners } from './listeners';

/** What views subscribe to: the current state and the news of its changes. */
export interface ExternalStore<S> {
  getState(): S;
  /** Calls the listener after every change; answers the remover. */
  subscribe(listener: () => void): () => void;
}

export interface Store<S extends object> extends ExternalStore<S> {
  /** The current state, as `getState()` answers it. */
  readonly state: S;
  /** Merges the patch into the state and tells the listeners, unless no field changed. */
  set(patch: Partial<S>): void;
}

export function createStore<S extends object>(initial: S): Store<S> {
  const listeners = createListeners();
  let state = initial;
  return {
    get state() {
      return state;
    },
    getState: () => state,
    set(patch) {
      const changed = (Object.keys(patch) as (keyof S)[]).some((key) => !Object.is(patch[key], state[key]));
      if (!changed) return;
      state = { ...state, ...patch };
      listeners.notify();
    },
    subscribe: (listener) => listeners.add(listener),
  };
}

/**
 * The state together with the store's actions, as one object that keeps its identity while the
 * state does: selectors pick actions and values alike from it.
 */
export function snapshotWithActions<S extends object, A extends object>(store: ExternalStore<S>, actions: () => A): () => S & A {
  let cached: { readonly state: S; readonly snapshot: S & A } | null = null;
  return () => {
    const state = store.getState();
    if (cached === null || cached.state !== state) cached = { state, snapshot: { ...state, ...actions() } };
    return cached.snapshot;
  };
}

/** The loading rule of store actions that read or write the database. */
export interface LoadingState {
  /** True while an action runs. */
  readonly isLoading: boolean;
  /** The message of the last failed action; cleared when the next one starts. */
  readonly error: string | null;
}

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

/** Runs an action under the loading rule: loading while it runs, its failure's message kept and the failure passed on. */
export async function withLoading<S extends LoadingState, T>(store: Pick<Store<S>, 'set'>, run: () => Promise<T>): Promise<T> {
  store.set({ isLoading: true, error: null } as Partial<S>);
  try {
    const result = await run();
    store.set({ isLoading: false } as Partial<S>);
    return result;
  } catch (error) {
    store.set({ isLoading: false, error: messageOf(error) } as Partial<S>);
    throw error;
  }
}
