// The page's drawing close gate.

import type { DrawingCloseGate } from '../../domain/drawing-close';
import { drawingsKit } from './kit';

export function useDrawingCloseGate(): DrawingCloseGate {
  return drawingsKit.useProvided('useDrawingCloseGate').gate;
}
