// The backdrop file of a drawing as the pages see it: whether the row still wants it, where it
// is, and whether it is there. A check that cannot be made answers `unknown`, which callers take
// as no evidence of a missing file.

import type { PlatformAdapter } from '../../../platform/adapter/types';
import { isBackdropPathOf, type BackdropStatus } from '../backdrop';
import { DRAWINGS_TAG } from '../records';
import { drawingFilePath, resolveDrawingsDir } from './layout';

export type BackdropProbe = 'present' | 'absent' | 'unknown';

/** Whether a path the host reported is the backdrop of `id` ("/{id}.png" or "\{id}.png" at its end). */
export const isBackdropPathFor = isBackdropPathOf;

function claimsBackdrop(row: { readonly hasBackdrop: boolean }): boolean {
  return row.hasBackdrop;
}

export function backdropStatusOf(row: { readonly hasBackdrop: boolean } | null): BackdropStatus {
  if (row === null) return 'no-row';
  return claimsBackdrop(row) ? 'claimed' : 'released';
}

/** The backdrop path of a drawing that claims one, or null (no claim, no folder, an id that is no file name). */
export async function backdropPathOf(
  adapter: Pick<PlatformAdapter, 'runtime' | 'resolveDirectory'>,
  drawing: { readonly id: string; readonly hasBackdrop: boolean },
): Promise<string | null> {
  if (!drawing.hasBackdrop) return null;
  const dir = await resolveDrawingsDir(adapter);
  if (dir === null) return null;
  return drawingFilePath(dir, drawing.id, '.png', `${DRAWINGS_TAG}: backdropPathOf`);
}

export async function probeBackdropFile(adapter: Pick<PlatformAdapter, 'fileExists'>, path: string | null): Promise<BackdropProbe> {
  if (path === null || path === '') return 'unknown';
  try {
    return (await adapter.fileExists(path)) ? 'present' : 'absent';
  } catch (err) {
    console.error(`[drawings] failed to probe the backdrop file ${path}`, err);
    return 'unknown';
  }
}

export function probeToPresence(probe: BackdropProbe): boolean | null {
  if (probe === 'present') return true;
  if (probe === 'absent') return false;
  return null;
}

/** Whether the backdrop file of `id` is on disk now, as far as a check can tell. */
export async function isBackdropPresent(adapter: PlatformAdapter, id: string): Promise<boolean> {
  const dir = await resolveDrawingsDir(adapter);
  if (dir === null) return false;
  const path = drawingFilePath(dir, id, '.png', `${DRAWINGS_TAG}: isBackdropPresent`);
  return (await probeBackdropFile(adapter, path)) === 'present';
}

/** A drawing that claims a backdrop whose file a check found absent. */
export function isBackdropMissing(drawing: { readonly hasBackdrop: boolean }, probe: BackdropProbe): boolean {
  return drawing.hasBackdrop && probe === 'absent';
}

export function bytesEqual(a: Uint8Array, b: Uint8Array): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i += 1) if (a[i] !== b[i]) return false;
  return true;
}

/** Creates the drawings folder and shows it in the file manager; nothing outside the desktop build. */
export async function openDrawingsFolder(adapter: PlatformAdapter): Promise<void> {
  const dir = await resolveDrawingsDir(adapter);
  if (dir === null) return;
  await adapter.createDirectory(dir, { recursive: true });
  await adapter.openFolder(dir);
}
