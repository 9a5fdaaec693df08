// The start-up scan of backdrop files without a drawing that claims them. Nothing is deleted
// outright: an unclaimed backdrop moves into the quarantine. When more than half of the backdrop
// files have no drawing row at all, the database is probably empty, recreated or restored from an
// older copy, and the scan halts without touching anything.

import type { PlatformAdapter } from '../../../platform/adapter/types';
import { joinPath } from '../../paths';
import { deleteFileLogged, readBackdropStatuses, type BackdropStatus } from '../backdrop';
import { isPlainDrawingId } from '../paths/drawingIds';
import { quarantineDirOf } from '../paths/layout';
import { backdropFileAction, countBackdropFiles } from './backdropListing';

const TAG = 'domain/drawings';

export interface OrphanScanResult {
  readonly outcome: 'proceeded' | 'halted';
  /** Quarantine candidates without a drawing row. */
  readonly orphanCount: number;
  /** Listed backdrop names (no separator, not a staged export). */
  readonly backdropFileCount: number;
  /** Drawings whose quarantined copies disagree; present only when there is one. */
  readonly quarantineConflicts?: readonly string[];
}

const MISSING_REPORT_LIMIT = 20;

/** The halt rule: more than half of the backdrop files have no drawing row. */
function shouldHaltOrphanScan(orphanCount: number, backdropFileCount: number): boolean {
  return backdropFileCount !== 0 && orphanCount > backdropFileCount * 0.5;
}

/** Statuses of listed names; a name that is no plain drawing id stands for no drawing. */
async function statusesOf(adapter: PlatformAdapter, names: readonly string[]): Promise<Map<string, BackdropStatus>> {
  const statuses = await readBackdropStatuses(adapter, names.filter(isPlainDrawingId));
  for (const name of names) if (!statuses.has(name)) statuses.set(name, 'no-row');
  return statuses;
}

const shownPath = (drawingsDir: string, id: string): string =>
  isPlainDrawingId(id) ? joinPath(drawingsDir, `${id}.png`) : `${JSON.stringify(id)} (no file name)`;

/** Warns about drawings that claim a backdrop whose file is not in the listing; changes nothing. */
async function reportMissingBackdropFiles(adapter: PlatformAdapter, listing: readonly string[], drawingsDir: string): Promise<void> {
  // Oldest first; "+rowid" sorts the drawings found through their own index rather than walking
  // every row of the table in rowid order.
  const rows = await adapter.select("SELECT id, d_has_backdrop AS has_backdrop FROM entities WHERE kind = 'drawing' ORDER BY +rowid");
  const listed = new Set(listing);
  const missing = rows.filter((row) => Number(row['has_backdrop']) === 1 && !listed.has(String(row['id']))).map((row) => String(row['id']));
  if (missing.length === 0) return;
  const n = missing.length;
  const k = Math.min(n, MISSING_REPORT_LIMIT);
  const paths = missing.slice(0, k).map((id) => shownPath(drawingsDir, id));
  console.warn(
    `${TAG}: ${n} рисунк(ов) обещают файл подложки, которого нет в стартовом листинге ${drawingsDir} — вероятная причина: база от другой сборки/машины или файл лежит в другом каталоге данных (T251). Первые ${k}: ${paths.join(', ')}` +
      (n > k ? ` (и ещё ${n - k})` : ''),
  );
}

export async function cleanupOrphanBackdrops(
  adapter: PlatformAdapter,
  listing: readonly string[],
  drawingsDir: string,
  now: number,
): Promise<OrphanScanResult> {
  await reportMissingBackdropFiles(adapter, listing, drawingsDir);
  if (listing.length === 0) return { outcome: 'proceeded', orphanCount: 0, backdropFileCount: 0 };

  const statuses = await statusesOf(adapter, listing);
  const toDelete: string[] = [];
  const toQuarantine: string[] = [];
  let orphanCount = 0;
  for (const name of listing) {
    const status = statuses.get(name) ?? 'no-row';
    const action = backdropFileAction(name, status);
    if (action === 'delete') toDelete.push(name);
    if (action === 'quarantine') {
      toQuarantine.push(name);
      if (status === 'no-row') orphanCount += 1;
    }
  }
  const backdropFileCount = countBackdropFiles(listing);

  if (shouldHaltOrphanScan(orphanCount, backdropFileCount)) {
    console.warn(
      `${TAG}: cleanupOrphanBackdrops — СТОП: ${orphanCount} из ${backdropFileCount} файлов подложек в ${drawingsDir} без строки рисунка — больше половины (D421 п.8). Вероятно, база пустая, пересозданная или восстановлена из старого снимка. Ничего не перенесено в карантин и не удалено; файлы остаются на месте.`,
    );
    return { outcome: 'halted', orphanCount, backdropFileCount };
  }

  for (const name of toDelete) {
    await deleteFileLogged(adapter, joinPath(drawingsDir, `${name}.png`), `${TAG}: cleanupOrphanBackdrops (staged export leftover)`);
  }
  const result: OrphanScanResult = { outcome: 'proceeded', orphanCount, backdropFileCount };
  if (toQuarantine.length === 0) return result;

  const quarantine = quarantineDirOf(drawingsDir);
  try {
    await adapter.createDirectory(quarantine, { recursive: true });
  } catch (err) {
    console.error(
      `${TAG}: cleanupOrphanBackdrops — не смогли создать карантин ${quarantine}, ${toQuarantine.length} подложек остаются на месте`,
      err,
    );
    return result;
  }
  for (const name of toQuarantine) {
    const from = joinPath(drawingsDir, `${name}.png`);
    try {
      await adapter.renameFile(from, joinPath(quarantine, `${name}.${now}.png`));
    } catch (err) {
      console.error(`${TAG}: cleanupOrphanBackdrops — не смогли перенести ${from} в карантин`, err);
    }
  }
  return result;
}
