// The plumbing the colour stores share: state with listeners, and the loading rule of store actions
// (loading while it runs, the failure's message kept in `error` and the failure passed on).

export interface LoadingState {
  readonly isLoading: boolean;
  readonly error: string | null;
}

export interface SmallStore<S extends LoadingState> {
  getState(): S;
  set(patch: Partial<S>): void;
  subscribe(listener: () => void): () => void;
  withLoading<T>(run: () => Promise<T>): Promise<T>;
}

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

export function smallStore<S extends LoadingState>(initial: S): SmallStore<S> {
  const listeners = new Set<() => void>();
  let state = initial;
  const set = (patch: Partial<S>) => {
    state = { ...state, ...patch };
    for (const listener of [...listeners]) listener();
  };
  return {
    getState: () => state,
    set,
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    withLoading: async (run) => {
      set({ isLoading: true, error: null } as Partial<S>);
      try {
        return await run();
      } catch (error) {
        set({ error: messageOf(error) } as Partial<S>);
        throw error;
      } finally {
        set({ isLoading: false } as Partial<S>);
      }
    },
  };
}
