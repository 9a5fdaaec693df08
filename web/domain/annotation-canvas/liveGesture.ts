// The gesture's live state outside React: pointer moves write it at once, and subscribers hear of
// it once per frame, so a drag re-renders only the shape (or preview) that moves.

import type { AnnotationGeometry, AnnotationStyle } from '../drawings/annotations';
import type { GestureOp } from './types';

export interface LiveGesture {
  readonly op: GestureOp;
  readonly pointerId: number;
  /** The preview of a drawn shape, or the moved / resized geometry; null until the pointer moves for a move or resize. */
  readonly live: AnnotationGeometry | null;
  /** The style of a drawn shape's preview. */
  readonly previewStyle: AnnotationStyle | null;
}

export interface LiveGestureStore {
  /** What the subscribers were last told (the render's snapshot). */
  get(): LiveGesture | null;
  /** The newest state, published or not. */
  peek(): LiveGesture | null;
  /** Changes the state without telling anyone yet. */
  set(next: LiveGesture | null): void;
  /** Tells the subscribers, if anything changed since the last time. */
  publish(): void;
  subscribe(listener: () => void): () => void;
}

export function createLiveGestureStore(): LiveGestureStore {
  let current: LiveGesture | null = null;
  let published: LiveGesture | null = null;
  const listeners = new Set<() => void>();
  return {
    get: () => published,
    peek: () => current,
    set(next) {
      current = next;
    },
    publish() {
      if (current === published) return;
      published = current;
      for (const listener of [...listeners]) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
