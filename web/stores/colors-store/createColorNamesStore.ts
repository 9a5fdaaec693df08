// Builds the colour names store of the main window: the user's names by colour key, read at boot
// and after every change made here.

import { listColorNames, tombstoneColorName, writeColorName, type ColorDisplayNames, type ColorKey } from '../../domain/colors';
import type { DataAccess } from '../../platform/adapter/types';
import { createStore, withLoading } from '../../platform/store';
import type { ColorNamesState, ColorNamesStore } from './types';

export function createColorNamesStore(adapter: DataAccess, deviceId: string): ColorNamesStore {
  const store = createStore<ColorNamesState>({ displayNames: {}, isLoading: false, error: null });
  const reload = async () => {
    const names: Partial<Record<ColorKey, string>> = {};
    for (const row of await listColorNames(adapter)) names[row.color] = row.displayName;
    store.set({ displayNames: names satisfies ColorDisplayNames });
  };
  return {
    loadColorNames: () => withLoading(store, reload),
    setName: (key, name) =>
      withLoading(store, async () => {
        await writeColorName(adapter, deviceId, key, name);
        await reload();
      }),
    resetName: (key) =>
      withLoading(store, async () => {
        await tombstoneColorName(adapter, deviceId, key);
        await reload();
      }),
    getState: store.getState,
    subscribe: store.subscribe,
  };
}
