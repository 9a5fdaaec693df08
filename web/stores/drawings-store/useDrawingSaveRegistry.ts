// The page's save registry, where each mounted drawing panel registers itself.

import type { DrawingSaveRegistry } from '../../domain/drawing-close';
import { drawingsKit } from './kit';

export function useDrawingSaveRegistry(): DrawingSaveRegistry {
  return drawingsKit.useProvided('useDrawingSaveRegistry').saveRegistry;
}
