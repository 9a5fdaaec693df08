// The set of drawings whose mounted panel differs from its saved state, one per page. The set is
// replaced on every change and keeps its identity while nothing changes, so views subscribed to it
// re-render only for a real change; every empty set is the one shared value.

import { createStore, type ExternalStore } from '../../platform/store/createStore';

export interface DirtyDrawingsState {
  readonly dirtyIds: ReadonlySet<string>;
}

export interface DirtyDrawingsStore extends ExternalStore<DirtyDrawingsState> {
  setDrawingDirty(id: string, dirty: boolean): void;
  forgetDrawing(id: string): void;
}

const NO_DIRTY_DRAWINGS: ReadonlySet<string> = new Set<string>();

export function createDirtyDrawingsStore(): DirtyDrawingsStore {
  const store = createStore<DirtyDrawingsState>({ dirtyIds: NO_DIRTY_DRAWINGS });

  const setDrawingDirty = (id: string, dirty: boolean) => {
    const current = store.state.dirtyIds;
    if (current.has(id) === dirty) return;
    const next = new Set(current);
    if (dirty) next.add(id);
    else next.delete(id);
    store.set({ dirtyIds: next.size === 0 ? NO_DIRTY_DRAWINGS : next });
  };

  return {
    getState: store.getState,
    subscribe: store.subscribe,
    setDrawingDirty,
    forgetDrawing: (id) => setDrawingDirty(id, false),
  };
}
