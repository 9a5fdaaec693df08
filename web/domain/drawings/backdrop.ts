// Backdrop files: a drawing whose `d_has_backdrop` is 1 owns "<id>.png" in the drawings folder.
// The name is never stored; it always follows from the id.

import type { CaptureResult, PlatformAdapter, SqlStatements } from '../../platform/adapter/types';
import { forEachChunk, placeholders } from '../db/syncedRows';
import { joinPath } from '../paths';
import { drawingFilePath } from './paths/layout';
import { isPlainDrawingId } from './paths/drawingIds';
import { DRAWINGS_TAG } from './records';

export type BackdropStatus = 'no-row' | 'claimed' | 'released';

/** An id that can stand as a file name: letters, digits and "-", of a bounded length. */
export function isFileSafeDrawingId(id: string): boolean {
  return isPlainDrawingId(id);
}

/** "<drawings folder>/<id>.png". */
export function backdropPath(drawingsDir: string, id: string): string {
  if (!isFileSafeDrawingId(id)) throw new Error(`${DRAWINGS_TAG}: invalid drawing id for a backdrop file name: ${id}`);
  return joinPath(drawingsDir, `${id}.png`);
}

/** Whether `path` is the backdrop file of drawing `id` (in any folder). */
export function isBackdropPathOf(path: string, id: string): boolean {
  return path.endsWith(`/${id}.png`) || path.endsWith(`\\${id}.png`);
}

/** For each id: no drawing row, a row that claims its backdrop, or one that released it. */
export async function readBackdropStatuses(adapter: SqlStatements, ids: readonly string[]): Promise<Map<string, BackdropStatus>> {
  const statuses = new Map<string, BackdropStatus>();
  const distinct = [...new Set(ids)];
  for (const id of distinct) statuses.set(id, 'no-row');
  await forEachChunk(distinct, async (chunk) => {
    const rows = await adapter.select(
      `SELECT id, d_has_backdrop FROM entities WHERE kind = 'drawing' AND id IN (${placeholders(chunk.length)})`,
      chunk,
    );
    for (const row of rows) statuses.set(String(row['id']), Number(row['d_has_backdrop']) === 1 ? 'claimed' : 'released');
  });
  return statuses;
}

/** Deletes a file; a failure is logged under `label` and never thrown. */
export async function deleteFileLogged(adapter: PlatformAdapter, path: string, label: string): Promise<void> {
  try {
    await adapter.deleteFile(path);
  } catch (err) {
    console.error(`${label} — failed to delete ${path}`, err);
  }
}

/**
 * Checks the answer of `save_capture_region` before the capture's drawing row is written: a
 * usable file of this drawing's name, with a size. Otherwise the file goes and the call throws.
 */
export async function checkCaptureBackdrop(
  adapter: PlatformAdapter,
  capture: CaptureResult | null | undefined,
  drawingId: string,
  label: string,
  fileLabel: string,
): Promise<void> {
  const path = typeof capture?.path === 'string' ? capture.path : '';
  const width = capture?.width;
  const height = capture?.height;
  const sized = typeof width === 'number' && width > 0 && typeof height === 'number' && height > 0;
  if (path === '' || !sized) {
    if (path !== '') await deleteFileLogged(adapter, path, fileLabel);
    throw new Error(`${label}: save_capture_region returned no usable backdrop file`);
  }
  if (!isBackdropPathOf(path, drawingId)) {
    await deleteFileLogged(adapter, path, fileLabel);
    throw new Error(`${label}: save_capture_region wrote ${path}, not <drawings dir>/${drawingId}.png`);
  }
}

/**
 * Deletes the backdrop file of a drawing that no longer claims it (no row, or `d_has_backdrop`
 * 0). Runs when a drawing is no longer open anywhere; nothing without a drawings folder.
 */
export async function purgeRemovedBackdrop(adapter: PlatformAdapter, drawingsDir: string | null, drawingId: string): Promise<void> {
  if (drawingsDir === null) return;
  const path = drawingFilePath(drawingsDir, drawingId, '.png', `${DRAWINGS_TAG}: purgeRemovedBackdrop`);
  if (path === null) return;
  const statuses = await readBackdropStatuses(adapter, [drawingId]);
  if (statuses.get(drawingId) === 'claimed') return;
  // Most drawings that close never had a backdrop: nothing to delete is no failure.
  let exists = true;
  try {
    exists = await adapter.fileExists(path);
  } catch {
    // Unknown: try the deletion, which logs its own failure.
  }
  if (!exists) return;
  await deleteFileLogged(adapter, path, `${DRAWINGS_TAG}: purgeRemovedBackdrop`);
}
