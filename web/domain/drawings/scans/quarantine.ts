// The quarantine folder ".trash" of unclaimed backdrops, "{id}.{quarantinedAt}.png". A copy comes
// back as the live backdrop when its drawing claims one again and no live file exists (or all
// copies agree); it never comes back when copies disagree or cannot be read, so a damaged picture
// is never served. Unclaimed copies expire after 30 days. Names that do not parse are never touched.

import type { PlatformAdapter } from '../../../platform/adapter/types';
import { joinPath } from '../../paths';
import { deleteFileLogged, readBackdropStatuses } from '../backdrop';
import { bytesEqual } from '../paths/backdropFiles';
import { isPlainDrawingId } from '../paths/drawingIds';

const TAG = 'domain/drawingQuarantine';
const DUPLICATE = `${TAG}: duplicate of a live backdrop`;

export const QUARANTINE_EXPIRY_MS = 30 * 24 * 60 * 60 * 1000;

export interface QuarantinedFile {
  readonly fileName: string;
  readonly id: string;
  readonly quarantinedAt: number;
}

export interface QuarantineRestore {
  readonly claimed: ReadonlySet<string>;
  readonly conflicts: readonly string[];
}

const QUARANTINE_NAME = /^(.+)\.(0|[1-9][0-9]*)\.png$/;

/** "{id}.{digits}.png" with a non-empty id and a safe integer without leading zeros; else null. */
export function parseQuarantineName(fileName: string): QuarantinedFile | null {
  const match = QUARANTINE_NAME.exec(fileName);
  if (match === null) return null;
  const quarantinedAt = Number(match[2]);
  if (!Number.isSafeInteger(quarantinedAt)) return null;
  return { fileName, id: match[1] as string, quarantinedAt };
}

function isQuarantineExpired(quarantinedAt: number, now: number): boolean {
  return now - quarantinedAt > QUARANTINE_EXPIRY_MS;
}

function parseAll(names: readonly string[]): QuarantinedFile[] {
  return names.map(parseQuarantineName).filter((file): file is QuarantinedFile => file !== null);
}

async function restoreOne(
  adapter: PlatformAdapter,
  id: string,
  copies: readonly QuarantinedFile[],
  quarantineDir: string,
  live: string,
): Promise<'conflict' | 'done'> {
  const pathOf = (file: QuarantinedFile) => joinPath(quarantineDir, file.fileName);
  if (await adapter.fileExists(live)) {
    const liveBytes = await adapter.readFile(live);
    for (const copy of copies) {
      if (bytesEqual(await adapter.readFile(pathOf(copy)), liveBytes)) await deleteFileLogged(adapter, pathOf(copy), DUPLICATE);
      else console.warn(`${TAG}: копия подложки ${id} в карантине (${copy.fileName}) НЕ совпадает с ${live} — оставлена`);
    }
    return 'done';
  }
  const [first, ...others] = copies;
  if (first === undefined) return 'done';
  if (others.length === 0) {
    await adapter.renameFile(pathOf(first), live);
    return 'done';
  }
  let contents: Uint8Array[];
  try {
    contents = [];
    for (const copy of copies) contents.push(await adapter.readFile(pathOf(copy)));
  } catch (err) {
    console.error(`${TAG}: не смогли прочитать копии подложки ${id} в карантине — ни одна не возвращена, все оставлены (T514)`, err);
    return 'conflict';
  }
  const [reference, ...rest] = contents;
  if (reference === undefined || rest.some((bytes) => !bytesEqual(bytes, reference))) {
    console.error(`${TAG}: у подложки ${id} в карантине несколько НЕ совпадающих копий — ни одна не возвращена, все оставлены (T489)`);
    return 'conflict';
  }
  await adapter.renameFile(pathOf(first), live);
  for (const copy of others) await deleteFileLogged(adapter, pathOf(copy), DUPLICATE);
  return 'done';
}

/** Brings back the copies of drawings that claim a backdrop; `claimed` holds every such id, restored or not. */
export async function restoreQuarantinedBackdrops(
  adapter: PlatformAdapter,
  names: readonly string[],
  quarantineDir: string,
  drawingsDir: string,
): Promise<QuarantineRestore> {
  const claimed = new Set<string>();
  const conflicts: string[] = [];
  if (names.length === 0) return { claimed, conflicts };
  const files = parseAll(names);
  // An id that is no plain file name stands for no drawing: it is never claimed.
  const statuses = await readBackdropStatuses(adapter, files.map((file) => file.id).filter(isPlainDrawingId));
  for (const [id, status] of statuses) if (status === 'claimed') claimed.add(id);

  const groups = new Map<string, QuarantinedFile[]>();
  for (const file of files) {
    if (!claimed.has(file.id)) continue;
    const group = groups.get(file.id) ?? [];
    group.push(file);
    groups.set(file.id, group);
  }
  for (const [id, copies] of groups) {
    const live = joinPath(drawingsDir, `${id}.png`);
    try {
      if ((await restoreOne(adapter, id, copies, quarantineDir, live)) === 'conflict') conflicts.push(id);
    } catch (err) {
      console.error(`${TAG}: не смогли вернуть или сверить подложку ${id} с ${live} — копии остаются в карантине`, err);
    }
  }
  return { claimed, conflicts };
}

/** Deletes unclaimed copies older than 30 days. */
async function expireQuarantine(
  adapter: PlatformAdapter,
  names: readonly string[],
  quarantineDir: string,
  now: number,
  claimed: ReadonlySet<string>,
): Promise<void> {
  for (const file of parseAll(names)) {
    if (claimed.has(file.id) || !isQuarantineExpired(file.quarantinedAt, now)) continue;
    await deleteFileLogged(adapter, joinPath(quarantineDir, file.fileName), `${TAG}: expired quarantined backdrop`);
  }
}

export async function sweepQuarantine(
  adapter: PlatformAdapter,
  names: readonly string[],
  quarantineDir: string,
  drawingsDir: string,
  now: number,
): Promise<QuarantineRestore> {
  if (names.length === 0) return { claimed: new Set(), conflicts: [] };
  const restored = await restoreQuarantinedBackdrops(adapter, names, quarantineDir, drawingsDir);
  await expireQuarantine(adapter, names, quarantineDir, now, restored.claimed);
  return restored;
}
