// Hands the page's drawing runtime (drawings store, dirty drawings, save registry, close gate and,
// in the main window, the drawing windows) down to its components.

import type { ReactNode } from 'react';
import { DrawingsRuntimeContext } from './context';
import type { DrawingRuntime } from './createDrawingRuntime';

export function DrawingsStoreProvider({ runtime, children }: { runtime: DrawingRuntime; children?: ReactNode }) {
  return <DrawingsRuntimeContext.Provider value={runtime}>{children}</DrawingsRuntimeContext.Provider>;
}
