// Hands the page's notes store down to its components.

import type { ReactNode } from 'react';
import { NotesStoreContext } from './context';
import type { NotesStore } from './types';

export function NotesStoreProvider({ store, children }: { store: NotesStore; children?: ReactNode }) {
  return <NotesStoreContext.Provider value={store}>{children}</NotesStoreContext.Provider>;
}
