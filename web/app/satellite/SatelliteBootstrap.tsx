// A satellite page: boots once per page, then renders its stores around the page's content.

import { useEffect, useState, type ReactNode } from 'react';
import { NotesStoreProvider } from '../../stores/notes-store';
import { ReturnToMainProvider, WindowEvictionProvider } from '../../feature/windows';
import { createPlatformAdapter, PlatformAdapterProvider, type PlatformAdapter } from '../../platform/adapter';
import { showBootFailure } from '../boot/databaseFailureCause';
import type { SatelliteBootResult } from '../main/bootTypes';
import { startDrawingWindowTracker } from '../main/drawingWindowTracker';
import { runSatelliteBoot, type SatelliteBoot, type SatelliteBootstrapFn } from './satelliteBoot';
import { installSatelliteHandlers } from './satelliteInstalls';

let satelliteBoot: Promise<SatelliteBoot | null> | null = null;

export interface SatelliteBootstrapProps<R extends SatelliteBootResult> {
  readonly bootstrap: SatelliteBootstrapFn<R>;
  readonly children: (result: R, adapter: PlatformAdapter) => ReactNode;
}

export function SatelliteBootstrap<R extends SatelliteBootResult>({ bootstrap, children }: SatelliteBootstrapProps<R>) {
  const [boot, setBoot] = useState<SatelliteBoot<R> | null>(null);

  useEffect(() => {
    satelliteBoot ??= runSatelliteBoot({ createPlatformAdapter, startDrawingWindowTracker, bootstrap }).catch((err: unknown) => {
      void showBootFailure(err, createPlatformAdapter());
      return null;
    });
    let mounted = true;
    void satelliteBoot.then((result) => {
      if (mounted && result !== null) setBoot(result as SatelliteBoot<R>);
    });
    return () => {
      mounted = false;
    };
    // The boot runs once per page; a changed bootstrap function is not a new boot.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => (boot === null ? undefined : installSatelliteHandlers(boot.adapter, boot.result)), [boot]);

  if (boot === null) return null;
  const { adapter, isEvictable, result } = boot;
  const content = result.stores.reduceRight<ReactNode>((inner, store) => store.wrap(inner), children(result, adapter));
  return (
    <PlatformAdapterProvider adapter={adapter}>
      <WindowEvictionProvider value={isEvictable}>
        <NotesStoreProvider store={result.notesStore}>
          <ReturnToMainProvider value={result.returnToMain}>{content}</ReturnToMainProvider>
        </NotesStoreProvider>
      </WindowEvictionProvider>
    </PlatformAdapterProvider>
  );
}
