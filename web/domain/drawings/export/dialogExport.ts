// Export through the system's save dialog: a PNG of the whole drawing or, for a path ending in
// ".svg", the SVG of its annotations. The written file belongs to no drawing afterwards, so no
// automatic export will ever overwrite it.

import type { FileFilter, PlatformAdapter } from '../../../platform/adapter/types';
import { toAnnotation, type Annotation, type InkToken } from '../annotations';
import { deleteFileLogged } from '../backdrop';
import { visibleAnnotations } from '../drafts/visibility';
import { exportFormatOf, splitExportPath } from '../exportFiles';
import { resolveDrawingsDir } from '../paths';
import type { DrawingAnnotation } from '../records';
import { readSavedDrawing } from '../repository';
import { compositeDrawingPng } from '../render/composite';
import { firstInkToken } from '../render/ink';
import { drawingSvg } from '../render/svg';
import { EXPORT_LOG_TAG, pageExportDeps, type ExportDeps } from './exportDeps';
import { releaseForeignClaims } from './ownership';
import type { ExportDrawing } from './screenshotsExport';
import { readLastExportDir, readScreenshotsDir, writeLastExportDir } from './settings';
import { stageExportFile } from './staging';

export interface ExportDialogOptions {
  /** The file stem of a drawing without title. */
  readonly untitledTitle: string;
  /** Save-dialog filters; the callers give PNG first, then SVG. */
  readonly filters: readonly FileFilter[];
  /** Whether to export a PNG whose backdrop could not be read. */
  readonly confirmDegraded: () => Promise<boolean>;
}

export type DialogExportResult = 'written' | 'cancelled';

/** Folder and file name of a chosen path (a bare drive or the root kept as a folder), or null. */
const splitExportTarget = splitExportPath;

/** The title (the untitled text when there is none) with "/" and "\" made "_". */
function exportFileStem(title: string | null | undefined, untitledTitle: string): string {
  return (title ?? untitledTitle).replace(/[/\\]/g, '_');
}

/** Where the save dialog opens: the last folder or the screenshots folder as the host resolves them; the bare name otherwise. */
async function dialogDefaultPath(adapter: PlatformAdapter, fileName: string, deps: ExportDeps = pageExportDeps): Promise<string> {
  if (adapter.runtime !== 'desktop') return fileName;
  try {
    return await deps.commands.exportDialogDefaultPath(readScreenshotsDir(adapter), readLastExportDir(adapter), fileName);
  } catch (error) {
    console.error(`${EXPORT_LOG_TAG} could not resolve the export dialog folder`, error);
    return fileName;
  }
}

/** Copies the bytes to the chosen path, over whatever is there; other drawings lose their claim on it. */
async function writeExportToChosenPath(
  adapter: PlatformAdapter,
  drawing: Pick<ExportDrawing, 'id'>,
  bytes: Uint8Array,
  chosenPath: string,
  deps: ExportDeps = pageExportDeps,
): Promise<string> {
  const target = splitExportTarget(chosenPath);
  if (target === null) throw new Error(`export target is not a file path: ${chosenPath}`);
  const drawingsDir = await resolveDrawingsDir(adapter);
  if (drawingsDir === null) throw new Error('no drawings folder on this platform');
  const staged = await stageExportFile(adapter, drawingsDir, drawing.id, bytes);
  let consumed = false;
  try {
    await releaseForeignClaims(adapter, drawing.id, target.fileName, (other) => deps.commands.exportDirMatches(other, target.dir));
    const written = await deps.commands.saveDrawingExport(staged, target.dir, target.fileName, true);
    if (written === null) throw new Error(`save_drawing_export refused to overwrite ${chosenPath}`);
    consumed = true;
    return written;
  } finally {
    if (!consumed) await deleteFileLogged(adapter, staged, `${EXPORT_LOG_TAG} staged export`);
  }
}

function download(bytes: Uint8Array, type: string, name: string): void {
  const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type }));
  try {
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.click();
  } finally {
    URL.revokeObjectURL(url);
  }
}

/** In the desktop build the file is written; in the browser it is downloaded. */
async function deliverExportFile(
  adapter: PlatformAdapter,
  drawing: Pick<ExportDrawing, 'id'>,
  bytes: Uint8Array,
  type: string,
  chosenPath: string,
  deps: ExportDeps = pageExportDeps,
): Promise<void> {
  if (adapter.runtime === 'desktop') await writeExportToChosenPath(adapter, drawing, bytes, chosenPath, deps);
  else download(bytes, type, chosenPath);
}

/** Keeps the folder of the chosen file for the next dialog. */
function rememberExportFolder(adapter: PlatformAdapter, chosenPath: string): void {
  if (adapter.runtime !== 'desktop') return;
  try {
    const target = splitExportTarget(chosenPath);
    if (target !== null) writeLastExportDir(adapter, target.dir);
  } catch (error) {
    console.error(`${EXPORT_LOG_TAG} could not remember the export folder`, error);
  }
}

export interface DialogExportInput {
  readonly drawing: ExportDrawing;
  readonly annotations: readonly DrawingAnnotation[];
  readonly defaultInkToken: InkToken;
}

/** Asks for a path and writes the drawing there as PNG or SVG; failures reach the caller. */
export async function exportDrawingToFile(
  adapter: PlatformAdapter,
  input: DialogExportInput,
  options: ExportDialogOptions,
  deps: ExportDeps = pageExportDeps,
): Promise<DialogExportResult> {
  const { drawing } = input;
  const stem = exportFileStem(drawing.title, options.untitledTitle);
  const chosen = await adapter.saveFileDialog(await dialogDefaultPath(adapter, `${stem}.png`, deps), options.filters);
  if (chosen === null) return 'cancelled';
  const typed = input.annotations.map(toAnnotation).filter((a): a is Annotation => a !== null);
  const annotations = visibleAnnotations(typed, drawing.width, drawing.height);
  const renderOptions = { mode: deps.colorScheme(), defaultInkToken: input.defaultInkToken };
  let bytes: Uint8Array;
  let type: string;
  if (exportFormatOf(chosen) === 'svg') {
    bytes = new TextEncoder().encode(drawingSvg(drawing, annotations, renderOptions));
    type = 'image/svg+xml';
  } else {
    const drawingsDir = await resolveDrawingsDir(adapter);
    const png = await compositeDrawingPng(drawing, annotations, adapter, renderOptions, deps.canvas, drawingsDir);
    if (png.degraded && !(await options.confirmDegraded())) return 'cancelled';
    bytes = png.bytes;
    type = 'image/png';
  }
  await deliverExportFile(adapter, drawing, bytes, type, chosen, deps);
  rememberExportFolder(adapter, chosen);
  return 'written';
}

/** The dialog export of a saved drawing (a trashed one with the annotations it had); "missing" without a row. */
export async function exportSavedDrawing(
  adapter: PlatformAdapter,
  drawingId: string,
  options: ExportDialogOptions,
  deps: ExportDeps = pageExportDeps,
): Promise<DialogExportResult | 'missing'> {
  const saved = await readSavedDrawing(adapter, drawingId);
  if (saved === null) return 'missing';
  const defaultInkToken = firstInkToken(saved.annotations) ?? 'ink-dark';
  return exportDrawingToFile(adapter, { drawing: saved.drawing, annotations: saved.annotations, defaultInkToken }, options, deps);
}
