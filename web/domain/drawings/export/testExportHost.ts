// A stand-in for the host's export commands over real folders, as the tests of the export flows
// need them: the staged file is copied into the folder (exclusively unless overwriting) and then
// removed; folders compare by their real path; "" or null names the default screenshots folder.

import { existsSync, realpathSync } from 'node:fs';
import * as fs from 'node:fs/promises';
import * as path from 'node:path';
import type { ExportCommands } from './exportCommands';

interface ExportHostCall {
  readonly srcPath: string;
  readonly outputDir: string | null;
  readonly fileName: string;
  readonly overwrite: boolean;
}

export interface TestExportHost extends ExportCommands {
  readonly defaultDir: string;
  readonly calls: ExportHostCall[];
}

function resolveFolder(defaultDir: string, outputDir: string | null): string {
  return outputDir === null || outputDir.trim() === '' ? defaultDir : outputDir;
}

function realFolder(folder: string): string {
  return existsSync(folder) ? realpathSync(folder) : path.resolve(folder);
}

export function testExportHost(defaultDir: string): TestExportHost {
  const calls: ExportHostCall[] = [];
  return {
    defaultDir,
    calls,
    async saveDrawingExport(srcPath, outputDir, fileName, overwrite) {
      calls.push({ srcPath, outputDir, fileName, overwrite });
      if (!srcPath.endsWith('.export.png')) throw new Error(`refusing to export a file that is not a staged export: ${srcPath}`);
      const folder = resolveFolder(defaultDir, outputDir);
      await fs.mkdir(folder, { recursive: true });
      const target = path.join(folder, fileName);
      try {
        await fs.writeFile(target, await fs.readFile(srcPath), { flag: overwrite ? 'w' : 'wx' });
      } catch (err) {
        if ((err as NodeJS.ErrnoException).code === 'EEXIST') return null;
        throw err;
      }
      await fs.rm(srcPath);
      return target;
    },
    async screenshotExportExists(outputDir, fileName) {
      return existsSync(path.join(resolveFolder(defaultDir, outputDir), fileName));
    },
    async exportDirMatches(outputDir, dir) {
      return realFolder(resolveFolder(defaultDir, outputDir)) === realFolder(dir);
    },
    async exportDialogDefaultPath(outputDir, lastDir, fileName) {
      return path.join(lastDir ?? resolveFolder(defaultDir, outputDir), fileName);
    },
  };
}
