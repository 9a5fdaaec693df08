// What the drawing-window code needs of a page's drawing runtime: the save registry of its mounted
// panels (the panel answers each release kind) and a flag that only ever turns on.

import type { Unsaveable } from './protocolEvents';

export type DrawingReleaseKind = 'handoff' | 'park' | 'discard-owned' | 'discard-any';

/** What a panel answers when it lets go of its drawing. */
interface DrawingReleaseAnswer {
  readonly dirty?: boolean;
  readonly mode?: 'view' | 'edit';
  readonly undoLost?: boolean;
}

export interface WindowSaveRegistry {
  saveAll(ids: readonly string[]): Promise<{ readonly skipped: readonly string[] }>;
  /** Null when no panel of the drawing is mounted. */
  release(id: string, kind: DrawingReleaseKind): Promise<DrawingReleaseAnswer | null>;
  unsaveableReason(id: string): Unsaveable | null;
}

/** A refusal of a panel that has no draft files to write (the browser development mode). */
export function isNoFileLayerRefusal(err: unknown): boolean {
  return typeof err === 'object' && err !== null && (err as { outcome?: unknown }).outcome === 'no-file-layer';
}

/** Set once the window's drawing is returned, discarded, parked, gone or resolved by the exit. */
export interface ResolvedFlag {
  readonly isSet: () => boolean;
  readonly set: () => void;
  /** Calls back once, when the flag turns on. */
  readonly onSet: (listener: () => void) => () => void;
}

export function createResolvedFlag(): ResolvedFlag {
  let value = false;
  const listeners = new Set<() => void>();
  return {
    isSet: () => value,
    set: () => {
      if (value) return;
      value = true;
      for (const listener of [...listeners]) listener();
      listeners.clear();
    },
    onSet: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
