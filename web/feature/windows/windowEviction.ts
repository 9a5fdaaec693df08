// Which open satellite windows may be closed to make room for a new one. A drawing window that
// holds unsaved edits never is; the page's drawing-window tracker knows which ones do.

import type { TabRef } from '../../domain/workspace';

export type WindowEviction = (ref: TabRef) => boolean;

/** Every window but a drawing window whose drawing `isDrawingDirty` says holds unsaved edits. */
export function evictableUnlessDirty(isDrawingDirty: (drawingId: string) => boolean): WindowEviction {
  return (ref) => ref.kind !== 'drawing' || !isDrawingDirty(ref.id);
}
