// The common boot of satellite pages: adapter, crash logs, drawing-window tracker, database, then
// the page's own bootstrap. No migration check, scan, backup, clean-up or click probe here.

import { getDeviceId } from '../../domain/device';
import type { PlatformAdapter } from '../../platform/adapter';
import { hideBootFallback } from '../boot/bootFallback';
import { installCrashLogHandlers } from '../crash/crashLog';
import type { BootSeams, SatelliteBootResult } from '../main/seams';

export type SatelliteBootstrapFn<R extends SatelliteBootResult = SatelliteBootResult> = (
  adapter: PlatformAdapter,
  deviceId: string,
) => Promise<R>;

export interface SatelliteBoot<R extends SatelliteBootResult = SatelliteBootResult> {
  readonly adapter: PlatformAdapter;
  readonly result: R;
}

export async function runSatelliteBoot<R extends SatelliteBootResult>(
  createPlatformAdapter: () => PlatformAdapter,
  seams: BootSeams,
  bootstrap: SatelliteBootstrapFn<R>,
): Promise<SatelliteBoot<R>> {
  const adapter = createPlatformAdapter();
  installCrashLogHandlers(adapter);
  seams.startDrawingWindowTracker(adapter);
  await adapter.openDatabase();
  const result = await bootstrap(adapter, getDeviceId(adapter));
  hideBootFallback();
  return { adapter, result };
}
