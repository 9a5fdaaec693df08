// The React context that carries the page's drawing runtime.

import { createContext } from 'react';
import type { DrawingRuntime } from './createDrawingRuntime';

export const DrawingsRuntimeContext = createContext<DrawingRuntime | null>(null);

export function requireRuntime(runtime: DrawingRuntime | null, hook: string): DrawingRuntime {
  if (runtime === null) throw new Error(`${hook} must be used within DrawingsStoreProvider`);
  return runtime;
}
