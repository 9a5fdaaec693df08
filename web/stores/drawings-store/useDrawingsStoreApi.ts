// The page's drawings store object, for code that acts rather than renders.

import { useContext } from 'react';
import { DrawingsRuntimeContext, requireRuntime } from './context';
import type { DrawingsStore } from './types';

export function useDrawingsStoreApi(): DrawingsStore {
  return requireRuntime(useContext(DrawingsRuntimeContext), 'useDrawingsStoreApi').drawingsStore;
}
