// The broadcast channel between the pages of the program, as the drawing windows use it: every
// event goes to every window. The platform adapter is one; tests pass a fake.

export interface DrawingWindowBus {
  /** Sends `name` with `payload` to every window; rejects when the send fails. */
  emit(name: string, payload: unknown): Promise<void>;
  /** Listens for `name`; answers the unsubscribe function. */
  on(name: string, listener: (payload: unknown) => void): () => void;
}

/** The bus over a page's adapter (its `emitEvent` and `onEvent`). */
export function busOf(adapter: {
  emitEvent(name: string, payload: unknown): Promise<void>;
  onEvent(name: string, callback: (payload: unknown) => void): () => void;
}): DrawingWindowBus {
  return {
    emit: (name, payload) => adapter.emitEvent(name, payload),
    on: (name, listener) => adapter.onEvent(name, listener),
  };
}
