import { useEffect, useState } from 'react';
import { backdropPathOf, isBackdropMissing, probeBackdropFile } from '../../domain/drawings';
import { usePlatformAdapter } from '../../platform/adapter';
import type { StartGate } from './scrollSettle';
import type { ThumbnailSubject } from './useCardThumbnail';

/** Set only when the drawing claims a backdrop and a probe found its file absent; the probe waits for the gate when given. */
export function useBackdropMissing(drawing: ThumbnailSubject | null, version: number | null, gate?: StartGate): boolean {
  const adapter = usePlatformAdapter();
  const [missing, setMissing] = useState(false);
  const id = drawing?.id ?? null;
  const hasBackdrop = drawing?.hasBackdrop ?? false;
  useEffect(() => {
    setMissing(false);
    if (id === null || !hasBackdrop) return;
    let live = true;
    const probe = () => {
      backdropPathOf(adapter, { id, hasBackdrop })
        .then((path) => probeBackdropFile(adapter, path))
        .then((found) => {
          if (live) setMissing(isBackdropMissing({ hasBackdrop }, found));
        })
        .catch((err: unknown) => console.error(`[drawings] failed to probe the backdrop of ${id}`, err));
    };
    const withdraw = gate?.whenSettled(probe);
    if (gate === undefined) probe();
    return () => {
      live = false;
      withdraw?.();
    };
  }, [adapter, id, hasBackdrop, version, gate]);
  return missing;
}
