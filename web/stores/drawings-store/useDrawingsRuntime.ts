// The whole drawing runtime of the page (device id, drawings folder, drawing windows included).

import type { DrawingRuntime } from './createDrawingRuntime';
import { drawingsKit } from './kit';

export function useDrawingsRuntime(): DrawingRuntime {
  return drawingsKit.useProvided('useDrawingsRuntime');
}
