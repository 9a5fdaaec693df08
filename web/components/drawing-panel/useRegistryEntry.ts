// The panel's entry in the page's save registry and its dirty flag in the dirty-drawings store:
// reported on every change, forgotten when the panel goes.

import { useEffect, useRef } from 'react';
import type { DrawingDraftSession, DrawingSaveAnswer, DrawingUnsaveableReason } from '../../domain/drawing-panel';
import type { DirtyDrawingsStore, DrawingSaveRegistry } from '../../domain/drawing-close';

export interface RegistryEntryInput {
  readonly drawingId: string;
  readonly registry: DrawingSaveRegistry;
  readonly dirtyStore: DirtyDrawingsStore;
  readonly dirty: boolean;
  readonly session: DrawingDraftSession;
  readonly unsaveableReason: () => DrawingUnsaveableReason | null;
  readonly save: () => Promise<DrawingSaveAnswer>;
}

export function useRegistryEntry(input: RegistryEntryInput): void {
  const latest = useRef(input);
  latest.current = input;
  const { drawingId, registry, dirtyStore, dirty, session } = input;

  useEffect(() => {
    const unregister = registry.register(drawingId, {
      unsaveableReason: () => latest.current.unsaveableReason(),
      save: async () => {
        const reason = latest.current.unsaveableReason();
        if (reason !== null) return { kind: 'skipped', reason };
        return latest.current.save();
      },
      release: (kind) => session.release(kind),
    });
    return () => {
      unregister();
      dirtyStore.forgetDrawing(drawingId);
    };
  }, [drawingId, registry, dirtyStore, session]);

  useEffect(() => {
    dirtyStore.setDrawingDirty(drawingId, dirty);
  }, [drawingId, dirtyStore, dirty]);
}
