// The page's drawing close gate.

import { useContext } from 'react';
import type { DrawingCloseGate } from '../../domain/drawing-close';
import { DrawingsRuntimeContext, requireRuntime } from './context';

export function useDrawingCloseGate(): DrawingCloseGate {
  return requireRuntime(useContext(DrawingsRuntimeContext), 'useDrawingCloseGate').gate;
}
