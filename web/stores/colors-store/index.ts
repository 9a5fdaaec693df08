// The main window's colour stores: pinned colours and the user's colour names.

export * from './types';
export { createPinnedColorsStore } from './createPinnedColorsStore';
export { createColorNamesStore } from './createColorNamesStore';
export {
  ColorNamesStoreProvider,
  PinnedColorsStoreProvider,
  useColorNamesStoreApi,
  usePinnedColorsStore,
  usePinnedColorsStoreApi,
} from './kit';
export { useColorDisplayName } from './useColorDisplayName';
