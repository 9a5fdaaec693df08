// Pure picks from the drawings store's state for one drawing id (null gives the empty answer).

import type { DrawingRecord, DrawingsStoreState } from './types';

export function selectDrawing(state: DrawingsStoreState, id: string | null): DrawingRecord | null {
  return id === null ? null : (state.drawingsById.get(id) ?? null);
}
