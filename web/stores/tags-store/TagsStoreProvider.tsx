// Hands the page's tags store down to its components.

import type { ReactNode } from 'react';
import { TagsStoreContext } from './context';
import type { TagsStore } from './types';

export function TagsStoreProvider({ store, children }: { store: TagsStore; children?: ReactNode }) {
  return <TagsStoreContext.Provider value={store}>{children}</TagsStoreContext.Provider>;
}
