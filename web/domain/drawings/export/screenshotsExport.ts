// The automatic export of capture drawings into the screenshots folder: after the capture is
// saved and after every later save in the editor. It overwrites the file the application wrote
// for the drawing there, and never a file it did not write.

import type { PlatformAdapter } from '../../../platform/adapter/types';
import type { InkToken } from '../annotations';
import { deleteFileLogged } from '../backdrop';
import { resolveDrawingsDir } from '../paths';
import type { Drawing } from '../records';
import { compositeDrawingPng } from '../render/composite';
import type { SceneAnnotation } from '../render/scene';
import { EXPORT_LOG_TAG, pageExportDeps, type ExportDeps } from './exportDeps';
import { ownedExportName, sameExportFolder, writeOwnedExport } from './ownership';
import { exportFolderKey, readExportPattern, readScreenshotsDir } from './settings';
import { stageExportFile } from './staging';

export type ExportDrawing = Pick<Drawing, 'id' | 'title' | 'createdAt' | 'origin' | 'hasBackdrop' | 'width' | 'height' | 'background'>;

export type ExportOutcome =
  | { readonly kind: 'written'; readonly path: string }
  | { readonly kind: 'skipped'; readonly reason: 'not-from-capture' | 'not-desktop' }
  | { readonly kind: 'no-backdrop' }
  | { readonly kind: 'degraded' }
  | { readonly kind: 'failed'; readonly error: unknown };

export type ExportWarning = 'failed' | 'degraded' | 'no-backdrop';

function isCaptureDrawing(drawing: Pick<Drawing, 'origin'>): boolean {
  return drawing.origin === 'capture';
}

const isDesktop = (adapter: Pick<PlatformAdapter, 'runtime'>): boolean => adapter.runtime === 'desktop';

/** Writes the PNG of a capture drawing into the screenshots folder under the name it owns there, or a free one. */
export async function exportToScreenshotsFolder(
  adapter: PlatformAdapter,
  drawing: ExportDrawing,
  png: Uint8Array,
  deps: ExportDeps = pageExportDeps,
): Promise<ExportOutcome> {
  if (!isDesktop(adapter)) return { kind: 'skipped', reason: 'not-desktop' };
  if (!isCaptureDrawing(drawing)) return { kind: 'skipped', reason: 'not-from-capture' };
  let staged: string | null = null;
  let consumed = false;
  try {
    const drawingsDir = await resolveDrawingsDir(adapter);
    if (drawingsDir === null) throw new Error('no drawings folder on this platform');
    const src = await stageExportFile(adapter, drawingsDir, drawing.id, png);
    staged = src;
    const setting = readScreenshotsDir(adapter);
    const folderKey = exportFolderKey(setting);
    const { writtenTo } = await writeOwnedExport(adapter, drawing, {
      pattern: readExportPattern(adapter),
      folderKey,
      isSameFolder: sameExportFolder(deps.commands, folderKey),
      write: async (fileName, overwrite) => {
        const written = await deps.commands.saveDrawingExport(src, setting, fileName, overwrite);
        if (written !== null) consumed = true;
        return written;
      },
    });
    return { kind: 'written', path: writtenTo };
  } catch (error) {
    console.error(`${EXPORT_LOG_TAG} failed to export ${drawing.id} to the screenshots folder`, error);
    return { kind: 'failed', error };
  } finally {
    // The staged name is this export's alone: nobody else will consume or reuse it.
    if (staged !== null && !consumed) await deleteFileLogged(adapter, staged, `${EXPORT_LOG_TAG} staged export`);
  }
}

/** After an editor save: the capture drawing's export is rendered again and written over its own file. */
export async function refreshScreenshotExport(
  adapter: PlatformAdapter,
  drawing: ExportDrawing,
  annotations: readonly SceneAnnotation[],
  options: { readonly inkToken: InkToken },
  deps: ExportDeps = pageExportDeps,
): Promise<ExportOutcome> {
  if (!isDesktop(adapter)) return { kind: 'skipped', reason: 'not-desktop' };
  if (!isCaptureDrawing(drawing)) return { kind: 'skipped', reason: 'not-from-capture' };
  // A fill with annotations must not replace the screenshot.
  if (!drawing.hasBackdrop) return { kind: 'no-backdrop' };
  let composite;
  try {
    const drawingsDir = await resolveDrawingsDir(adapter);
    composite = await compositeDrawingPng(
      drawing,
      annotations,
      adapter,
      { mode: deps.colorScheme(), defaultInkToken: options.inkToken },
      deps.canvas,
      drawingsDir,
    );
  } catch (error) {
    console.error(`${EXPORT_LOG_TAG} failed to composite ${drawing.id} for export`, error);
    return { kind: 'failed', error };
  }
  if (composite.degraded) {
    console.warn(`${EXPORT_LOG_TAG} ${drawing.id}: backdrop unreadable — the existing export is left untouched`);
    return { kind: 'degraded' };
  }
  return exportToScreenshotsFolder(adapter, drawing, composite.bytes, deps);
}

/** Whether the drawing owns a file in the screenshots folder that still exists. */
export async function hasScreenshotExport(
  adapter: PlatformAdapter,
  drawing: Pick<Drawing, 'id'>,
  deps: ExportDeps = pageExportDeps,
): Promise<boolean> {
  if (!isDesktop(adapter)) return false;
  try {
    const setting = readScreenshotsDir(adapter);
    const folderKey = exportFolderKey(setting);
    const name = await ownedExportName(adapter, drawing.id, folderKey, sameExportFolder(deps.commands, folderKey));
    return name !== null && (await deps.commands.screenshotExportExists(setting, name));
  } catch (error) {
    console.error(`${EXPORT_LOG_TAG} failed to probe the screenshots folder for ${drawing.id}`, error);
    return false;
  }
}

/** What the editor warns about after a save; "no-backdrop" only while an exported file is there to go stale. */
export async function exportWarning(
  adapter: PlatformAdapter,
  drawing: Pick<Drawing, 'id'>,
  outcome: ExportOutcome,
  deps: ExportDeps = pageExportDeps,
): Promise<ExportWarning | null> {
  switch (outcome.kind) {
    case 'failed':
      return 'failed';
    case 'degraded':
      return 'degraded';
    case 'no-backdrop':
      return (await hasScreenshotExport(adapter, drawing, deps)) ? 'no-backdrop' : null;
    case 'written':
    case 'skipped':
      return null;
  }
}
