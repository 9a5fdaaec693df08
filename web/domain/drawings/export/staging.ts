// Each export stages its bytes under a name of its own, "{id}.{unique}.export.png" in the drawings
// folder, which `save_drawing_export` consumes. Two windows exporting one drawing at once (or an
// editor save beside a dialog export) never overwrite each other's staged file, and a leftover
// still ends in ".export.png" for the start-up scan.

import type { PlatformAdapter } from '../../../platform/adapter/types';
import { drawingFilePath } from '../paths';

const STAGING_TAG = 'domain/drawingExport: staging';

/** A token no other export of this or any window shares. */
function uniqueStagingToken(): string {
  return crypto.randomUUID().replace(/-/g, '');
}

/** "{drawingsDir}/{id}.{unique}.export.png"; throws for an id that is no plain file name. */
function stagedExportPath(drawingsDir: string, drawingId: string, unique: string = uniqueStagingToken()): string {
  if (!/^[A-Za-z0-9]+$/.test(unique)) throw new Error(`${STAGING_TAG}: invalid staging token ${JSON.stringify(unique)}`);
  const path = drawingFilePath(drawingsDir, drawingId, `.${unique}.export.png`, STAGING_TAG);
  if (path === null) throw new Error(`${STAGING_TAG}: drawing id ${JSON.stringify(drawingId)} is not a plain file name`);
  return path;
}

/** Creates the drawings folder and writes the bytes to a fresh staged file; answers its path. */
export async function stageExportFile(
  adapter: Pick<PlatformAdapter, 'createDirectory' | 'writeFile'>,
  drawingsDir: string,
  drawingId: string,
  bytes: Uint8Array,
): Promise<string> {
  const path = stagedExportPath(drawingsDir, drawingId);
  await adapter.createDirectory(drawingsDir, { recursive: true });
  await adapter.writeFile(path, bytes);
  return path;
}
