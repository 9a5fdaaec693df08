// The whole drawing runtime of the page (device id, drawings folder, drawing windows included).

import { useContext } from 'react';
import { DrawingsRuntimeContext, requireRuntime } from './context';
import type { DrawingRuntime } from './createDrawingRuntime';

export function useDrawingsRuntime(): DrawingRuntime {
  return requireRuntime(useContext(DrawingsRuntimeContext), 'useDrawingsRuntime');
}
