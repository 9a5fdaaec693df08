// The provider and hooks of the page's dirty-drawings store: the drawings whose mounted panel holds
// unsaved changes. Each page's boot provides the store of its drawing runtime.

import type { DirtyDrawingsStore } from '../../domain/drawing-close';
import { createStoreKit } from '../../platform/store';

const dirtyDrawings = createStoreKit<DirtyDrawingsStore>('DirtyDrawings');
export const DirtyDrawingsStoreProvider = dirtyDrawings.Provider;
/** Renders from the set of dirty drawing ids (a new set only when it changes). */
export const useDirtyDrawingsStore = dirtyDrawings.useStore;
/** The store, for panels that report their dirty flag. */
export const useDirtyDrawingsStoreApi = dirtyDrawings.useStoreApi;
