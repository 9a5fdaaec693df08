// Hands the main window's pinned colours store down to its components.

import type { ReactNode } from 'react';
import { PinnedColorsStoreContext } from './contexts';
import type { PinnedColorsStore } from './types';

export function PinnedColorsStoreProvider({ store, children }: { store: PinnedColorsStore; children?: ReactNode }) {
  return <PinnedColorsStoreContext.Provider value={store}>{children}</PinnedColorsStoreContext.Provider>;
}
