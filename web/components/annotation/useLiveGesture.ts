import { useCallback, useSyncExternalStore } from 'react';
import type { AnnotationGeometry } from '../../domain/drawings/annotations';
import type { LiveGesture, LiveGestureStore } from '../../domain/annotation-canvas';

/** The published live gesture (re-renders once per frame while it changes). */
export function useLiveGesture(store: LiveGestureStore): LiveGesture | null {
  return useSyncExternalStore(store.subscribe, store.get, store.get);
}

/** The live geometry of one annotation while it is moved or resized; null otherwise. Only that annotation re-renders. */
export function useLiveGeometry(store: LiveGestureStore, id: string | null): AnnotationGeometry | null {
  const read = useCallback(() => {
    const gesture = store.get();
    if (gesture === null || id === null || !('id' in gesture.op) || gesture.op.id !== id) return null;
    return gesture.live;
  }, [store, id]);
  return useSyncExternalStore(store.subscribe, read, read);
}
