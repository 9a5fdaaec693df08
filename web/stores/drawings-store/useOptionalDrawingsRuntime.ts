// The page's drawing runtime where a page may have none (answers null there).

import { useContext } from 'react';
import { DrawingsRuntimeContext } from './context';
import type { DrawingRuntime } from './createDrawingRuntime';

export function useOptionalDrawingsRuntime(): DrawingRuntime | null {
  return useContext(DrawingsRuntimeContext);
}
