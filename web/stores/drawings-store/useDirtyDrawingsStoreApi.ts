// The page's dirty-drawings store, for panels that report their dirty flag.

import type { DirtyDrawingsStore } from '../../domain/drawing-close';
import { drawingsKit } from './kit';

export function useDirtyDrawingsStoreApi(): DirtyDrawingsStore {
  return drawingsKit.useProvided('useDirtyDrawingsStoreApi').dirtyStore;
}
