// The main window's colour stores: pinned colours and the user's colour names.

export * from './types';
export { createPinnedColorsStore } from './createPinnedColorsStore';
export { createColorNamesStore } from './createColorNamesStore';
export { PinnedColorsStoreProvider } from './PinnedColorsStoreProvider';
export { ColorNamesStoreProvider } from './ColorNamesStoreProvider';
export { usePinnedColorsStore, usePinnedColorsStoreApi } from './usePinnedColorsStore';
export { useColorNamesStore, useColorNamesStoreApi } from './useColorNamesStore';
export { useColorDisplayName } from './useColorDisplayName';
