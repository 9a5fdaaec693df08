// The provider of the page's drawing runtime and the hooks of its drawings store. The runtime's
// other parts have hooks of their own beside this file, over `drawingsKit.useProvided`.

import { createStoreKit } from '../../platform/store';
import type { DrawingRuntime } from './createDrawingRuntime';

export const drawingsKit = createStoreKit('Drawings', { prop: 'runtime', storeOf: (runtime: DrawingRuntime) => runtime.drawingsStore });

/** Hands the page's drawing runtime (drawings store, save registry, close gate and, in the main window, the drawing windows) down; the boot provides its dirty drawings beside it. */
export const DrawingsStoreProvider = drawingsKit.Provider;
/** Selectors should answer stored values (records, lists and maps keep their identity while unchanged). */
export const useDrawingsStore = drawingsKit.useStore;
export const useDrawingsStoreApi = drawingsKit.useStoreApi;
/** The page's drawing runtime where a page may have none (answers null there). */
export const useOptionalDrawingsRuntime = drawingsKit.useOptionalProvided;
