// Pure picks from the drawings store's state for one drawing id (null gives the empty answer).

import type { DrawingAnnotation } from '../../domain/drawings';
import type { DrawingRecord, DrawingsStoreState } from './types';

const NO_ANNOTATIONS: readonly DrawingAnnotation[] = [];

export function selectDrawing(state: DrawingsStoreState, id: string | null): DrawingRecord | null {
  return id === null ? null : (state.drawingsById.get(id) ?? null);
}

export function selectThumbVersion(state: DrawingsStoreState, id: string | null): number | null {
  return id === null ? null : (state.thumbVersionById.get(id) ?? null);
}

export function selectAnnotations(state: DrawingsStoreState, id: string | null): readonly DrawingAnnotation[] {
  return id === null ? NO_ANNOTATIONS : (state.annotationsByDrawingId.get(id) ?? NO_ANNOTATIONS);
}

export function selectAnnotationsLoaded(state: DrawingsStoreState, id: string | null): boolean {
  return id !== null && state.annotationsByDrawingId.has(id);
}
