// The React contexts that carry the main window's colour stores.

import { createContext } from 'react';
import type { ColorNamesStore, PinnedColorsStore } from './types';

export const PinnedColorsStoreContext = createContext<PinnedColorsStore | null>(null);
export const ColorNamesStoreContext = createContext<ColorNamesStore | null>(null);
