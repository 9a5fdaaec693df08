// The page's save registry, where each mounted drawing panel registers itself.

import { useContext } from 'react';
import type { DrawingSaveRegistry } from '../../domain/drawing-close';
import { DrawingsRuntimeContext, requireRuntime } from './context';

export function useDrawingSaveRegistry(): DrawingSaveRegistry {
  return requireRuntime(useContext(DrawingsRuntimeContext), 'useDrawingSaveRegistry').saveRegistry;
}
