// A page's view of the unsaved drawings of the drawing windows, kept from their
// "drawing-window-state" events. One per page: the latest one made replaces the previous one.

import type { DrawingWindowBus } from './bus';
import { DRAWING_WINDOW_STATE_EVENT, readWindowState, type WindowDirtyState } from './protocolEvents';

export interface DrawingWindowMirror {
  dirtyIds(): string[];
  isDirty(id: string): boolean;
  stateOf(id: string): WindowDirtyState | null;
  forget(id: string): void;
  /** Drops every id that is not in `liveIds`. */
  pruneTo(liveIds: Iterable<string>): void;
  /** Calls `listener` after every change; answers the unsubscribe function. */
  subscribe(listener: () => void): () => void;
  dispose(): void;
}

export interface MirrorOptions {
  /** Calls back with the drawing id whenever a drawing window announces itself closed. */
  readonly onDrawingWindowClosed?: (listener: (drawingId: string) => void) => () => void;
}

let current: DrawingWindowMirror | null = null;

export function createDrawingWindowMirror(bus: DrawingWindowBus, options: MirrorOptions = {}): DrawingWindowMirror {
  const states = new Map<string, WindowDirtyState>();
  const listeners = new Set<() => void>();
  const changed = () => {
    for (const listener of [...listeners]) {
      try {
        listener();
      } catch (err) {
        console.error('drawingWindowProtocol: a mirror listener failed', err);
      }
    }
  };
  const remove = (id: string) => {
    if (states.delete(id)) changed();
  };

  const stopState = bus.on(DRAWING_WINDOW_STATE_EVENT, (payload) => {
    const state = readWindowState(payload);
    if (state === null) return;
    if (state.dirty === null) remove(state.drawingId);
    else {
      states.set(state.drawingId, state.dirty);
      changed();
    }
  });
  const stopClosed = options.onDrawingWindowClosed?.(remove) ?? (() => {});

  const mirror: DrawingWindowMirror = {
    dirtyIds: () => [...states.keys()],
    isDirty: (id) => states.has(id),
    stateOf: (id) => states.get(id) ?? null,
    forget: remove,
    pruneTo: (liveIds) => {
      const live = new Set(liveIds);
      let any = false;
      for (const id of [...states.keys()]) {
        if (!live.has(id)) any = states.delete(id) || any;
      }
      if (any) changed();
    },
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    dispose: () => {
      stopState();
      stopClosed();
      listeners.clear();
      if (current === mirror) current = null;
    },
  };
  const previous = current;
  current = mirror;
  previous?.dispose();
  return mirror;
}
