// Hands the main window's colour names store down to its components.

import type { ReactNode } from 'react';
import { ColorNamesStoreContext } from './contexts';
import type { ColorNamesStore } from './types';

export function ColorNamesStoreProvider({ store, children }: { store: ColorNamesStore; children?: ReactNode }) {
  return <ColorNamesStoreContext.Provider value={store}>{children}</ColorNamesStoreContext.Provider>;
}
