import { useEffect, useState } from 'react';
import { backdropPathOf, isBackdropMissing, probeBackdropFile } from '../../domain/drawings';
import { usePlatformAdapter } from '../../platform/adapter';
import type { ThumbnailSubject } from './useCardThumbnail';

/** Set only when the drawing claims a backdrop and a probe found its file absent. */
export function useBackdropMissing(drawing: ThumbnailSubject | null, version: number | null): boolean {
  const adapter = usePlatformAdapter();
  const [missing, setMissing] = useState(false);
  const id = drawing?.id ?? null;
  const hasBackdrop = drawing?.hasBackdrop ?? false;
  useEffect(() => {
    setMissing(false);
    if (id === null || !hasBackdrop) return;
    let live = true;
    backdropPathOf(adapter, { id, hasBackdrop })
      .then((path) => probeBackdropFile(adapter, path))
      .then((probe) => {
        if (live) setMissing(isBackdropMissing({ hasBackdrop }, probe));
      })
      .catch((err: unknown) => console.error(`[drawings] failed to probe the backdrop of ${id}`, err));
    return () => {
      live = false;
    };
  }, [adapter, id, hasBackdrop, version]);
  return missing;
}
