// The plain words for a start-up that failed on notes.db: what is wrong with the file or its
// folder, and where the daily backups are. They show with the engine's text, never after it.

import { defaultBackupsDir } from '../../domain/backup';
import { engineFailureKind, type EngineFailureKind } from '../../domain/database-health';
import { i18n } from '../../locales';
import type { PlatformAdapter } from '../../platform/adapter';
import { failureText, showBootFallbackCause, showBootFallbackError } from './bootFallback';

export interface DataFolders {
  readonly dataDir: string;
  readonly backupsDir: string;
}

const CAUSE_KEYS: Record<EngineFailureKind, string> = {
  notWritable: 'database.bootNotWritable',
  diskRefused: 'database.bootDiskRefused',
  notADatabase: 'database.bootNotADatabase',
  damaged: 'database.bootDamaged',
};

/**
 * What follows the cause: the restore steps only for a file that is damaged or no database; a disk
 * or folder that refused is no sign of damage, and a backup copied over a sound file loses what
 * was written since.
 */
const BACKUPS_KEYS: Record<EngineFailureKind, string> = {
  notWritable: 'database.bootNoRestore',
  diskRefused: 'database.bootNoRestore',
  notADatabase: 'database.bootBackups',
  damaged: 'database.bootBackups',
};

/** The cause and the backups' folder for an engine error about the file; none for any other error. */
export function databaseFailureLines(
  message: string,
  folders: DataFolders,
  translate: (key: string, values: Record<string, string>) => string,
): string[] {
  const kind = engineFailureKind(message);
  if (kind === null) return [];
  return [translate(CAUSE_KEYS[kind], { folder: folders.dataDir }), translate(BACKUPS_KEYS[kind], { folder: folders.backupsDir })];
}

/**
 * Shows a failed boot on the boot fallback: for an error about notes.db, its cause in plain words
 * and the backups' folder come up together with the engine's text, once the folders are known.
 */
export async function showBootFailure(error: unknown, adapter: PlatformAdapter): Promise<void> {
  const message = failureText(error);
  if (engineFailureKind(message) !== null) {
    try {
      const folders = { dataDir: await adapter.resolveDirectory('AppLocalData'), backupsDir: await defaultBackupsDir(adapter) };
      showBootFallbackCause(databaseFailureLines(message, folders, (key, values) => i18n.t(key, values)));
    } catch (err) {
      console.error('[boot] the folders of a database failure could not be resolved', err);
    }
  }
  showBootFallbackError(message);
}
