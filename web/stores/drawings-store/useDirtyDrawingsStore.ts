// Renders from the page's dirty-drawings set.

import type { DirtyDrawingsState } from '../../domain/drawing-close';
import { useStoreSelector } from '../../platform/store';
import { drawingsKit } from './kit';

export function useDirtyDrawingsStore<T>(selector: (state: DirtyDrawingsState) => T): T {
  return useStoreSelector(drawingsKit.useProvided('useDirtyDrawingsStore').dirtyStore, selector);
}
