// Builds the pinned colours store of the main window. Colour writes send no change event, so the
// store re-reads only after its own writes and when a view asks.

import { listNoteColorsInUse, listPinnedColors, movePinnedColor, pinColorAtEnd, tombstonePinnedColor } from '../../domain/colors';
import type { DataAccess } from '../../platform/adapter/types';
import { createStore, withLoading } from '../../platform/store';
import type { PinnedColorsState, PinnedColorsStore } from './types';

export function createPinnedColorsStore(adapter: DataAccess, deviceId: string): PinnedColorsStore {
  const store = createStore<PinnedColorsState>({ pinnedColors: [], inUseColors: [], isLoading: false, error: null });
  const reloadPinned = async () => store.set({ pinnedColors: await listPinnedColors(adapter) });
  return {
    loadPinnedColors: () => withLoading(store, reloadPinned),
    loadInUseColors: () => withLoading(store, async () => store.set({ inUseColors: await listNoteColorsInUse(adapter) })),
    pinColor: (key) =>
      withLoading(store, async () => {
        await pinColorAtEnd(adapter, deviceId, key);
        await reloadPinned();
      }),
    unpinColor: (key) =>
      withLoading(store, async () => {
        await tombstonePinnedColor(adapter, deviceId, key);
        await reloadPinned();
      }),
    reorderPinnedColor: (key, beforeKey, afterKey) =>
      withLoading(store, async () => {
        await movePinnedColor(adapter, deviceId, key, beforeKey, afterKey);
        await reloadPinned();
      }),
    getState: store.getState,
    subscribe: store.subscribe,
  };
}
