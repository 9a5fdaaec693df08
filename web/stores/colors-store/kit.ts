// The providers and hooks of the main window's colour stores.

import { createStoreKit } from '../../platform/store';
import type { ColorNamesStore, PinnedColorsStore } from './types';

const pinnedColors = createStoreKit<PinnedColorsStore>('PinnedColors');
export const PinnedColorsStoreProvider = pinnedColors.Provider;
export const usePinnedColorsStore = pinnedColors.useStore;
export const usePinnedColorsStoreApi = pinnedColors.useStoreApi;

const colorNames = createStoreKit<ColorNamesStore>('ColorNames');
export const ColorNamesStoreProvider = colorNames.Provider;
export const useColorNamesStoreApi = colorNames.useStoreApi;
/** The colour names store, or null in a window without one (a note window). */
export const useOptionalColorNamesStoreApi = colorNames.useOptionalProvided;
