// The set of drawings whose mounted panel differs from its saved state, one per page. The set is
// replaced on every change and keeps its identity while nothing changes, so views subscribed to it
// re-render only for a real change; every empty set is the one shared value.

export interface DirtyDrawingsState {
  readonly dirtyIds: ReadonlySet<string>;
}

export interface DirtyDrawingsStore {
  getState(): DirtyDrawingsState;
  subscribe(listener: () => void): () => void;
  setDrawingDirty(id: string, dirty: boolean): void;
  forgetDrawing(id: string): void;
}

const NO_DIRTY_DRAWINGS: ReadonlySet<string> = new Set<string>();

export function createDirtyDrawingsStore(): DirtyDrawingsStore {
  const listeners = new Set<() => void>();
  let state: DirtyDrawingsState = { dirtyIds: NO_DIRTY_DRAWINGS };

  const replace = (next: ReadonlySet<string>) => {
    state = { dirtyIds: next.size === 0 ? NO_DIRTY_DRAWINGS : next };
    for (const listener of [...listeners]) listener();
  };

  const setDrawingDirty = (id: string, dirty: boolean) => {
    if (state.dirtyIds.has(id) === dirty) return;
    const next = new Set(state.dirtyIds);
    if (dirty) next.add(id);
    else next.delete(id);
    replace(next);
  };

  return {
    getState: () => state,
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    setDrawingDirty,
    forgetDrawing: (id) => setDrawingDirty(id, false),
  };
}
