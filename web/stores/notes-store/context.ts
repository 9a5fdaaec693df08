// The React context that carries the page's notes store.

import { createContext } from 'react';
import type { NotesStore } from './types';

export const NotesStoreContext = createContext<NotesStore | null>(null);
