// The React context that carries the page's tags store.

import { createContext } from 'react';
import type { TagsStore } from './types';

export const TagsStoreContext = createContext<TagsStore | null>(null);
