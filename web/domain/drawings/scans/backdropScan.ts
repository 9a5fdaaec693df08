// The start-up scan of the drawings folder's backdrops: the orphan scan, then the quarantine pass
// (only the restore after a halted scan, so nothing expires at such a start).

import type { PlatformAdapter } from '../../../platform/adapter/types';
import { quarantineDirOf, resolveDrawingsDir } from '../paths/layout';
import { listBackdropNames } from './backdropListing';
import { cleanupOrphanBackdrops, type OrphanScanResult } from './orphanBackdrops';
import { restoreQuarantinedBackdrops, sweepQuarantine } from './quarantine';

/** The orphan scan's result with the quarantine's conflicts; nothing outside the desktop build. */
export async function scanDrawingBackdropsAtStartup(
  adapter: PlatformAdapter,
  now: number = Date.now(),
): Promise<OrphanScanResult | undefined> {
  const drawingsDir = await resolveDrawingsDir(adapter);
  if (drawingsDir === null) return undefined;
  await adapter.createDirectory(drawingsDir, { recursive: true });
  const listing = await listBackdropNames(adapter, drawingsDir);
  const result = await cleanupOrphanBackdrops(adapter, listing, drawingsDir, now);

  const quarantine = quarantineDirOf(drawingsDir);
  let conflicts: readonly string[] = [];
  try {
    if (await adapter.fileExists(quarantine)) {
      const names = await adapter.listDirectory(quarantine);
      const pass =
        result.outcome === 'halted'
          ? await restoreQuarantinedBackdrops(adapter, names, quarantine, drawingsDir)
          : await sweepQuarantine(adapter, names, quarantine, drawingsDir, now);
      conflicts = pass.conflicts;
    }
  } catch (err) {
    console.error(`drawings: проход карантина ${quarantine} не удался — файлы остаются как есть`, err);
  }
  return conflicts.length > 0 ? { ...result, quarantineConflicts: conflicts } : result;
}
