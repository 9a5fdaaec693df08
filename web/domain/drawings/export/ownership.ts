// Ownership of export file names under the user's pattern: the export records say which file in
// which folder the application wrote for a drawing and may overwrite. The record keeping itself
// lives with the records (../exportFiles); this binds it to the naming rule and to the host's
// folder comparison.

import type { DataAccess, SqlStatements } from '../../../platform/adapter/types';
import {
  exportUnderOwnedName,
  ownedExportName as ownedName,
  releaseForeignExportName,
  type ExportWrite,
  type IsSameFolder,
} from '../exportFiles';
import type { ExportCommands } from './exportCommands';
import { patternCandidates, type NamedDrawing } from './pattern';

export type { IsSameFolder };

/**
 * A comparator of other folder keys with `key`: two blank keys match without asking the host; a
 * blank key always goes to the host as `outputDir`, where it means the default folder.
 */
export function sameExportFolder(commands: Pick<ExportCommands, 'exportDirMatches'>, key: string): IsSameFolder {
  return async (other) => {
    const blank = key.trim() === '';
    const otherBlank = other.trim() === '';
    if (blank && otherBlank) return true;
    if (otherBlank) return commands.exportDirMatches(other, key);
    return commands.exportDirMatches(key, other);
  };
}

/** The file name the drawing owns in the folder of `folderKey` (under that key or another of the same folder), or null. */
export function ownedExportName(
  db: SqlStatements,
  drawingId: string,
  folderKey: string,
  isSameFolder: IsSameFolder,
): Promise<string | null> {
  return ownedName(db, drawingId, folderKey, isSameFolder);
}

export interface WriteOwnedExportOptions {
  /** The stored pattern; an absent or invalid one counts as the default. */
  readonly pattern: string | null;
  readonly folderKey: string;
  readonly write: ExportWrite;
  readonly isSameFolder: IsSameFolder;
}

/**
 * Writes over the drawing's own file when it owns one of the pattern's candidate names in the
 * folder, else under the first candidate that no foreign file holds; records the ownership.
 */
export function writeOwnedExport(
  db: DataAccess,
  drawing: NamedDrawing,
  options: WriteOwnedExportOptions,
): Promise<{ fileName: string; writtenTo: string }> {
  return exportUnderOwnedName(db, drawing, {
    pattern: options.pattern ?? '',
    folderKey: options.folderKey,
    write: options.write,
    isSameFolder: options.isSameFolder,
    nameCandidates: (named, pattern) => patternCandidates(named, pattern),
  });
}

/** After a dialog export to `fileName`: other drawings' records of that name in the same folder are dropped. */
export function releaseForeignClaims(db: DataAccess, drawingId: string, fileName: string, isSameFolder: IsSameFolder): Promise<void> {
  return releaseForeignExportName(db, drawingId, fileName, isSameFolder);
}
