// The boot step of the main window's colour stores: the pinned colours and the colour names are
// read before the workspace shows.

import { createElement } from 'react';
import {
  ColorNamesStoreProvider,
  createColorNamesStore,
  createPinnedColorsStore,
  PinnedColorsStoreProvider,
} from '../../stores/colors-store';
import type { MountedStore, StoreStepContext } from './bootTypes';

export async function createColourStoresStep({ adapter, deviceId }: StoreStepContext): Promise<readonly MountedStore[]> {
  const pinned = createPinnedColorsStore(adapter, deviceId);
  const names = createColorNamesStore(adapter, deviceId);
  // A failed read leaves the lists empty (the built-in names apply) rather than stopping the boot.
  await Promise.all([pinned.loadPinnedColors(), names.loadColorNames()]).catch((err: unknown) =>
    console.error('[colors] failed to load the pinned colors and the color names', err),
  );
  return [
    { name: 'pinnedColors', wrap: (children) => createElement(PinnedColorsStoreProvider, { store: pinned }, children) },
    { name: 'colorNames', wrap: (children) => createElement(ColorNamesStoreProvider, { store: names }, children) },
  ];
}
