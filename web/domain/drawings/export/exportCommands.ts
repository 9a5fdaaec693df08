// The host commands the export flows send. The flows take them as a parameter, so that the
// domain stays free of the page's transport; `hostExportCommands` binds them to this page.

import { exportDialogDefaultPath, exportDirMatches, saveDrawingExport, screenshotExportExists } from '../../../platform/commands';

export interface ExportCommands {
  /** Copies the staged file into the folder (null: the default screenshots folder); null when the name is taken and `overwrite` is false. */
  saveDrawingExport(srcPath: string, outputDir: string | null, fileName: string, overwrite: boolean): Promise<string | null>;
  screenshotExportExists(outputDir: string | null, fileName: string): Promise<boolean>;
  /** Whether `dir` is the folder `outputDir` names (null or "": the default folder). */
  exportDirMatches(outputDir: string | null, dir: string): Promise<boolean>;
  exportDialogDefaultPath(outputDir: string | null, lastDir: string | null, fileName: string): Promise<string>;
}

export const hostExportCommands: ExportCommands = {
  saveDrawingExport,
  screenshotExportExists,
  exportDirMatches,
  exportDialogDefaultPath,
};
