// The common boot of satellite pages: adapter, crash logs, drawing-window tracker, database, then
// the page's own bootstrap. No migration check, scan, backup, clean-up or click probe here.

import { learnBackupsFolder } from '../../domain/backup';
import { getDeviceId } from '../../domain/device';
import type { WindowEviction } from '../../feature/windows';
import type { PlatformAdapter } from '../../platform/adapter';
import { hideBootFallback } from '../boot/bootFallback';
import { installCrashLogHandlers } from '../crash/crashLog';
import type { DrawingWindowTracker, SatelliteBootResult } from '../main/bootTypes';

/** A page's own bootstrap; `isEvictable` says which open window may close to make room for another. */
export type SatelliteBootstrapFn<R extends SatelliteBootResult = SatelliteBootResult> = (
  adapter: PlatformAdapter,
  deviceId: string,
  isEvictable: WindowEviction,
) => Promise<R>;

export interface SatelliteBoot<R extends SatelliteBootResult = SatelliteBootResult> {
  readonly adapter: PlatformAdapter;
  readonly isEvictable: WindowEviction;
  readonly result: R;
}

export interface SatelliteBootParts<R extends SatelliteBootResult> {
  readonly createPlatformAdapter: () => PlatformAdapter;
  readonly startDrawingWindowTracker: (adapter: PlatformAdapter) => DrawingWindowTracker;
  readonly bootstrap: SatelliteBootstrapFn<R>;
}

export async function runSatelliteBoot<R extends SatelliteBootResult>(parts: SatelliteBootParts<R>): Promise<SatelliteBoot<R>> {
  const adapter = parts.createPlatformAdapter();
  installCrashLogHandlers(adapter);
  const { isEvictable } = parts.startDrawingWindowTracker(adapter);
  await adapter.openDatabase();
  void learnBackupsFolder(adapter);
  const result = await parts.bootstrap(adapter, getDeviceId(adapter), isEvictable);
  hideBootFallback();
  return { adapter, isEvictable, result };
}
