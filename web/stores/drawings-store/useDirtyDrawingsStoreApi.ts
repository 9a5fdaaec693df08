// The page's dirty-drawings store, for panels that report their dirty flag.

import { useContext } from 'react';
import type { DirtyDrawingsStore } from '../../domain/drawing-close';
import { DrawingsRuntimeContext, requireRuntime } from './context';

export function useDirtyDrawingsStoreApi(): DirtyDrawingsStore {
  return requireRuntime(useContext(DrawingsRuntimeContext), 'useDirtyDrawingsStoreApi').dirtyStore;
}
